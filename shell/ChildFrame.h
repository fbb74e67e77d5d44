#pragma once

#include "shell/CommandTarget.h"

#include <QMdiSubWindow>

class CLumoDoc;
class CLumoView;

// The window of one page inside the main window. It asks before a named
// page is closed.
class CChildFrame : public QMdiSubWindow, public CCommandTarget {
    Q_OBJECT

public:
    explicit CChildFrame(CLumoDoc& document);

    CLumoDoc* GetDocument() const { return document_; }
    CLumoView* GetView() const { return view_; }
    void DetachDocument() { document_ = nullptr; }
    void UpdateTitle();
    // While held, the window shows no title; letting go shows the page's. A
    // new window holds it until it is shown: the MDI area measures a window's
    // title over and over while it takes the window in.
    void HoldTitle(bool held);
    // Whether the window is handling its own close, which its system menu
    // may have asked for.
    bool IsClosing() const { return closing_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    CLumoDoc* document_; // not owned; null once the document has gone
    CLumoView* view_;    // a child widget
    bool titleHeld_ = true;
    bool closing_ = false;
};
