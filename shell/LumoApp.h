#pragma once

#include <QApplication>
#include <memory>

class CMainFrame;

// The program: opens the log, fills the tag table and shows the main window.
class CLumoApp : public QApplication {
public:
    CLumoApp(int& argc, char** argv);
    ~CLumoApp() override;

    bool InitInstance();

private:
    std::unique_ptr<CMainFrame> mainFrame_;
};
