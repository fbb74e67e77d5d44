#include "shell/MainFrame.h"

#include "platform/StatusText.h"

#include <QMdiArea>
#include <QStatusBar>

CMainFrame::CMainFrame() {
    setWindowTitle("Webloom1");
    setCentralWidget(new QMdiArea(this));
    resize(900, 700);
    platform::SetStatusSink([this](const QString& text) { statusBar()->showMessage(text); });
    statusBar()->showMessage("Ready");
}
