#include "shell/LumoApp.h"

#include "model/AppServices.h"
#include "model/CreatorTable.h"
#include "model/StandardCreators.h"
#include "platform/Log.h"
#include "shell/MainFrame.h"

CLumoApp::CLumoApp(int& argc, char** argv) : QApplication(argc, argv) {
    setOrganizationName("Korvane");
    setApplicationName("Webloom1");
    setApplicationDisplayName("Webloom");
}

CLumoApp::~CLumoApp() {
    App().SetMainFrame(nullptr);
    mainFrame_.reset();
    platform::CloseLog();
}

bool CLumoApp::InitInstance() {
    platform::OpenLog(platform::DefaultLogPath());
    platform::WriteLog("NEW CMainFrame");
    mainFrame_ = std::make_unique<CMainFrame>();
    App().SetMainFrame(mainFrame_.get());
    RegisterStandardCreators(CreatorTable());
    mainFrame_->show();
    return true;
}
