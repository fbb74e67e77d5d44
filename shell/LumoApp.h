#pragma once

#include "shell/CommandTarget.h"

#include <QStringList>
#include <memory>

class CDocManager;
class CMainFrame;
namespace platform {
class StopSignals;
}

// The program: starts up in order (log, main window, tag table, the first
// page or the file named on the command line, the start dialog) and holds
// the main window and the page documents. There is one at a time.
class CLumoApp : public CCommandTarget {
public:
    CLumoApp();
    ~CLumoApp() override;
    CLumoApp(const CLumoApp&) = delete;
    CLumoApp& operator=(const CLumoApp&) = delete;

    static CLumoApp& Instance();
    static bool HasInstance();

    // arguments: the command line without the program's name.
    bool InitInstance(const QStringList& arguments);
    // The event loop, until the main window closes or a stop signal comes;
    // the program's exit code.
    int Run();
    // A stop signal came (the desktop logging out, systemd stopping the
    // program): it ends as after a close nobody chose. Nothing is asked and
    // nothing of the site is saved; the unsaved changes are kept in a
    // recovery copy, which the next start offers.
    void EndUnasked();
    // From EndUnasked on: every question that is still open, or that would
    // come, is answered as cancelled.
    bool IsEnding() const { return ending_; }

    CMainFrame& GetMainFrame() const { return *mainFrame_; }
    CDocManager& GetDocManager() const { return *docManager_; }

    void OnNewSite();
    // Every shared navigation bar writes its file into folder; false when
    // one could not be written.
    bool SaveStaticObjects(const QString& folder);
    // Once every page has closed: the shared elements and decoded pictures go.
    void DeleteStaticObjects();

private:
    void ShowAbout();
    // True when a recovered site was opened.
    bool OfferRecovery();

    std::unique_ptr<platform::StopSignals> stopSignals_;
    std::unique_ptr<CMainFrame> mainFrame_;
    std::unique_ptr<CDocManager> docManager_;
    bool ending_ = false;
};
