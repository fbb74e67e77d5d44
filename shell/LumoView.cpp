#include "shell/LumoView.h"

#include "elements/NavBarElementScreen.h"
#include "elements/TextEditor.h"
#include "elements/TextScreen.h"
#include "model/PageScreen.h"
#include "platform/CDC.h"
#include "platform/Folders.h"
#include "platform/Log.h"
#include "platform/Modal.h"
#include "platform/ShellOpen.h"
#include "shell/ChildFrame.h"
#include "shell/CommandIds.h"
#include "shell/LumoApp.h"
#include "shell/LumoDoc.h"
#include "shell/MainFrame.h"
#include "shell/PageEvents.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScrollBar>
#include <unordered_set>

CLumoView::CLumoView(CLumoDoc& document, QWidget* parent)
    : QAbstractScrollArea(parent), document_(&document) {
    viewport()->setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    SetHandler(ID_EDIT_CUT, [this] { WithFocusedEditor(&CTextEditor::cut); });
    SetHandler(ID_EDIT_COPY, [this] { WithFocusedEditor(&CTextEditor::copy); });
    SetHandler(ID_EDIT_PASTE, [this] { WithFocusedEditor(&CTextEditor::paste); });
    SetHandler(ID_CLOSE_SITE, [] {
        platform::WriteLog("VIEW - OnClosesite");
        CLumoApp::Instance().GetMainFrame().CloseSite();
    });
    SetHandler(ID_APP_EXIT, [] {
        platform::WriteLog("VIEW - OnAppExit");
        CMainFrame& frame = CLumoApp::Instance().GetMainFrame();
        if (frame.CloseSite())
            QMetaObject::invokeMethod(&frame, "close", Qt::QueuedConnection);
    });
    SetHandler(ID_HELP, [] { CLumoApp::Instance().GetMainFrame().ShowHelp(); });
    SetHandler(ID_FILE_PRINT, [this] { Print(false); });
    SetHandler(ID_FILE_PRINT_PREVIEW, [this] { Print(true); });
}

void CLumoView::WithFocusedEditor(void (CTextEditor::*operation)()) {
    if (CTextEditor* editor = FocusedEditor())
        (editor->*operation)();
}

void CLumoView::OnInitialUpdate() {
    QApplication::clipboard()->clear();
    OnUpdate();
}

void CLumoView::OnUpdate() {
    const QSize page = document_ ? document_->GetPageSize() : QSize();
    horizontalScrollBar()->setRange(0, std::max(0, page.width() - viewport()->width()));
    verticalScrollBar()->setRange(0, std::max(0, page.height() - viewport()->height()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setPageStep(viewport()->height());
    viewport()->update();
}

void CLumoView::OnTitleChanged() {
    if (auto* frame = qobject_cast<CChildFrame*>(parentWidget()))
        frame->UpdateTitle();
    CLumoApp::Instance().GetMainFrame().UpdateCaption();
}

void CLumoView::PostPageInit() {
    QCoreApplication::postEvent(this, new QEvent(PageEvents::kPageInit));
}

void CLumoView::PostRelayout() {
    // One waiting re-layout lays the page out as it is by then: asking again
    // before it has run would only repeat it (every page added to a site asks
    // every open page).
    if (relayoutPosted_)
        return;
    relayoutPosted_ = true;
    QCoreApplication::postEvent(this, new QEvent(PageEvents::kRelayout));
}

void CLumoView::PostReshuffle(CScreen& element) {
    // Each element is looked for on the page when the event is handled; one
    // walk of the page serves all that asked meanwhile (every picture of a
    // catalogue that opens).
    if (reshuffles_.empty())
        QCoreApplication::postEvent(this, new QEvent(PageEvents::kReshuffle));
    reshuffles_.push_back(&element);
}

void CLumoView::Reshuffle() {
    std::vector<CScreen*> asked;
    asked.swap(reshuffles_);
    CPageScreen* page = document_ ? document_->GetPage() : nullptr;
    if (!page)
        return;
    // What asked may have left the page, or be gone, since.
    std::unordered_set<const CScreen*> missing(asked.begin(), asked.end());
    page->AnyInTree([&](const CScreen& each) {
        missing.erase(&each);
        return missing.empty();
    });
    if (asked.size() - missing.size() > 1) {
        // Each notice would lay out every container above its element, and
        // a catalogue's thousands of pictures would lay the catalogue out
        // thousands of times: one layout of the page serves them all.
        page->Relayout();
        return;
    }
    for (CScreen* element : asked) {
        if (!missing.count(element))
            element->Notify(std::make_unique<CNotification>(platform::Rect{}, true));
    }
}

void CLumoView::PostCloseFrame() {
    if (QWidget* frame = parentWidget())
        QMetaObject::invokeMethod(frame, "close", Qt::QueuedConnection);
}

QPoint CLumoView::GetScrollPosition() const {
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void CLumoView::OnRequestResize(CTextEditor& editor, const QRect& requested) {
    platform::WriteLog("VIEW - request resize");
    const int lines = editor.GetLineCount();
    editor.setGeometry(requested);
    editor.update();
    editor.NotifyOwner();
    editor.SetLastLineCount(lines);
}

bool CLumoView::event(QEvent* event) {
    if (event->type() == PageEvents::kPageInit) {
        if (document_)
            document_->PageInit();
        viewport()->update();
        return true;
    }
    if (event->type() == PageEvents::kReshuffle) {
        platform::WriteLog("VIEW WM_RESHUFFLE");
        Reshuffle();
        return true;
    }
    if (event->type() == PageEvents::kRelayout) {
        relayoutPosted_ = false;
        if (document_ && document_->GetPage())
            document_->GetPage()->Relayout();
        viewport()->update();
        return true;
    }
    return QAbstractScrollArea::event(event);
}

void CLumoView::paintEvent(QPaintEvent*) {
    // A page whose layout is still to come would show its parts heaped at
    // the top (a long open paints the window meanwhile); the layout paints
    // it when done.
    if (relayoutPosted_)
        return;
    QPainter painter(viewport());
    const QPoint scroll = GetScrollPosition();
    painter.translate(-scroll);
    platform::CDC dc(painter);
    if (document_)
        document_->Display(dc, 0, 0);
}

void CLumoView::RenderPage(QPainter& painter) {
    viewport()->render(&painter);
}

void CLumoView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    OnUpdate();
}

void CLumoView::scrollContentsBy(int, int) {
    viewport()->update();
}

void CLumoView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && ClickAt(*event))
        return;
    // A click on a title of the navigation bar may have brought another page
    // forward; taking the focus would bring this one back.
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!frame || !frame->mdiArea() || frame->mdiArea()->currentSubWindow() == frame)
        setFocus(Qt::MouseFocusReason);
    QAbstractScrollArea::mousePressEvent(event);
}

void CLumoView::mouseMoveEvent(QMouseEvent* event) {
    if (pressedEditor_)
        PassToEditor(*event);
    QAbstractScrollArea::mouseMoveEvent(event);
}

void CLumoView::mouseReleaseEvent(QMouseEvent* event) {
    if (pressedEditor_) {
        PassToEditor(*event);
        if (event->buttons() == Qt::NoButton)
            pressedEditor_ = nullptr;
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void CLumoView::PassToEditor(const QMouseEvent& event) {
    QWidget* target = pressedEditor_->viewport();
    // A press is placed as the editor lay before the focus framed it, as a
    // press on the editor itself would be; what follows, as it lies now.
    const QPointF at = event.type() == QEvent::MouseButtonPress
                           ? event.position() - QPointF(pressedEditor_->pos())
                           : target->mapFrom(viewport(), event.position());
    QMouseEvent passed(event.type(), at, event.globalPosition(), event.button(), event.buttons(),
                       event.modifiers(), event.pointingDevice());
    QApplication::sendEvent(target, &passed);
}

bool CLumoView::ClickAt(const QMouseEvent& event) {
    if (!document_)
        return false;
    const QPoint page = event.position().toPoint() + GetScrollPosition();
    CScreen* element = document_->HitTest(page.x(), page.y());
    if (!element)
        return false;
    if (auto* entry = dynamic_cast<CNavBarElementScreen*>(element)) {
        CLumoApp::Instance().GetMainFrame().ActivatePage(entry->GetAttribute("NAME"));
        return false;
    }
    if (auto* text = dynamic_cast<CTextScreen*>(element)) {
        if (text->GetAttribute("NAME") == "clickbox") {
            CScreen* owner = text->GetParent() ? text->GetParent()->GetParent() : nullptr;
            if (owner) {
                owner->SetAttribute("NAME", "");
                owner->Initialise(document_);
            }
            return false;
        }
        // The first click on a default text leaves it selected whole.
        const bool typeOver = !text->GetEditor() && text->ShowsDefaultText();
        pressedEditor_ = text->BeginEditing();
        if (!pressedEditor_)
            return false;
        if (typeOver)
            pressedEditor_ = nullptr;
        else
            PassToEditor(event);
        return true;
    }
    element->OnClick();
    return false;
}

void CLumoView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton && document_) {
        const QPoint page = event->position().toPoint() + GetScrollPosition();
        CScreen* element = document_->HitTest(page.x(), page.y());
        platform::MessageBox(element ? QString::fromStdString(element->GetClassName())
                                     : QString("No Object found!!"));
    }
    QAbstractScrollArea::mouseDoubleClickEvent(event);
}

CTextEditor* CLumoView::FocusedEditor() const {
    return qobject_cast<CTextEditor*>(QApplication::focusWidget());
}

std::optional<bool> CLumoView::GetCommandState(int id) const {
    switch (id) {
    case ID_EDIT_CUT:
    case ID_EDIT_COPY:
        return FocusedEditor() != nullptr;
    case ID_EDIT_PASTE: {
        const QMimeData* data = QApplication::clipboard()->mimeData();
        return FocusedEditor() && data && data->hasText() && !data->text().isEmpty();
    }
    default:
        return std::nullopt;
    }
}

void CLumoView::Print(bool preview) {
    QPrinter printer;
    const auto draw = [this](QPrinter* target) {
        QPainter painter(target);
        const QRect page = painter.viewport();
        const QSize content = viewport()->size();
        const double scale = std::min(1.0, std::min(double(page.width()) / content.width(),
                                                    double(page.height()) / content.height()));
        painter.scale(scale, scale);
        RenderPage(painter);
    };
    if (preview) {
        QPrintPreviewDialog dialog(&printer, this);
        connect(&dialog, &QPrintPreviewDialog::paintRequested, this, draw);
        platform::RunModal(dialog);
        return;
    }
    QPrintDialog dialog(&printer, this);
    if (platform::RunModal(dialog) == QDialog::Accepted)
        draw(&printer);
}
