#include "shell/ChildFrame.h"

#include "platform/Log.h"
#include "shell/DocManager.h"
#include "shell/LumoApp.h"
#include "shell/LumoDoc.h"
#include "shell/LumoView.h"
#include "shell/MainFrame.h"

#include <QCloseEvent>
#include <QEvent>
#include <QScopedValueRollback>

CChildFrame::CChildFrame(CLumoDoc& document)
    : document_(&document), view_(new CLumoView(document, this)) {
    setWidget(view_);
    document.AttachView(view_);
}

void CChildFrame::UpdateTitle() {
    if (!document_ || titleHeld_)
        return;
    // "[*]" shows a mark while the page holds unsaved changes.
    setWindowTitle(document_->GetShownTitle() + "[*]");
    setWindowModified(document_->IsModified());
}

void CChildFrame::HoldTitle(bool held) {
    titleHeld_ = held;
    UpdateTitle();
}

void CChildFrame::changeEvent(QEvent* event) {
    QMdiSubWindow::changeEvent(event);
    // Pages behind a maximised one stay hidden until they come forward; once
    // it gives up the whole area they are to be seen.
    if (event->type() == QEvent::WindowStateChange && isVisible() && !isMaximized() &&
        !isMinimized() &&
        (static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMaximized) &&
        CLumoApp::HasInstance())
        CLumoApp::Instance().GetDocManager().ShowHiddenFrames();
}

void CChildFrame::closeEvent(QCloseEvent* event) {
    platform::WriteLog("CHILDFRAME OnClose");
    const QScopedValueRollback<bool> closing(closing_, true);
    event->ignore(); // the document decides, and takes this window away itself
    CLumoDoc* document = document_;
    if (!document || CLumoApp::Instance().GetMainFrame().IsBusy())
        return;
    document->OnFileClose();
}
