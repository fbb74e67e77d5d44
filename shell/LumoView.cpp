#include "shell/LumoView.h"

#include "elements/ClickBoxScreen.h"
#include "elements/ElementAccessible.h"
#include "elements/FocusChain.h"
#include "elements/ImageScreen.h"
#include "elements/NavBarElementScreen.h"
#include "elements/TextEditor.h"
#include "elements/TextScreen.h"
#include "model/PageScreen.h"
#include "model/SiteHistory.h"
#include "platform/CDC.h"
#include "platform/Folders.h"
#include "platform/Log.h"
#include "platform/MenuKey.h"
#include "platform/Modal.h"
#include "platform/ShellOpen.h"
#include "shell/ChildFrame.h"
#include "shell/CommandIds.h"
#include "shell/LumoApp.h"
#include "shell/LumoDoc.h"
#include "shell/MainFrame.h"
#include "shell/PageEvents.h"
#include "shop/CatalogueScreen.h"
#include "shop/ProductMoveCommand.h"
#include "shop/ProductScreen.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScrollBar>
#include <unordered_set>

namespace {

// The element the keys act on is ringed dark inside light: on any picture
// or colour one of the two rings stands out (dark against white is 14:1).
constexpr int kRingWidth = 2;
const QColor kRingLight(0xff, 0xff, 0xff);
const QColor kRingDark(0x10, 0x2e, 0x42); // a deep shade of the selection's blue

// Round area, and inside within, so that both rings show where the element
// meets the edge of what is shown.
void DrawFocusRing(QPainter& painter, const QRect& area, const QRect& within) {
    const auto band = [&painter](const QRect& outside, const QColor& colour) {
        QPainterPath ring;
        ring.setFillRule(Qt::OddEvenFill);
        ring.addRect(outside);
        ring.addRect(outside.adjusted(kRingWidth, kRingWidth, -kRingWidth, -kRingWidth));
        painter.fillPath(ring, colour);
    };
    const int both = 2 * kRingWidth;
    const QRect outside = area.adjusted(-both, -both, both, both) & within;
    band(outside, kRingLight);
    band(outside.adjusted(kRingWidth, kRingWidth, -kRingWidth, -kRingWidth), kRingDark);
}

} // namespace

CLumoView::~CLumoView() {
    CElementAccessible::ForgetView(*this);
}

CLumoView::CLumoView(CLumoDoc& document, QWidget* parent)
    : QAbstractScrollArea(parent), document_(&document) {
    viewport()->setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!qobject_cast<QMenuBar*>(now))
            focusHolder_ = now;
    });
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
    SetHandler(ID_EDIT_PRODUCT, [this] {
        if (CProductScreen* product = ProductOf(ElementWithFocus()))
            ActOnProduct(*product, [product] { product->Edit(); });
    });
    SetHandler(ID_DELETE_PRODUCT, [this] {
        if (CProductScreen* product = ProductOf(ElementWithFocus()))
            ActOnProduct(*product, [product] { product->DeleteAsked(); });
    });
    SetHandler(ID_PRODUCT_MOVE_EARLIER, [this] { MoveProductOf(ElementWithFocus(), -1); });
    SetHandler(ID_PRODUCT_MOVE_LATER, [this] { MoveProductOf(ElementWithFocus(), 1); });
    SetHandler(ID_CHOOSE_PICTURE, [this] {
        if (auto* picture = dynamic_cast<CImageScreen*>(ElementWithFocus()))
            picture->OnClick();
    });
}

// Does nothing unless the element lies in a product whose parent is a catalogue and CanMove allows
// the step, so a refused move leaves no entry in the history. A null element is fine: ProductOf
// then answers null and the method returns before element is dereferenced.
void CLumoView::MoveProductOf(CScreen* element, int by) {
    CProductScreen* product = ProductOf(element);
    auto* catalogue = product ? dynamic_cast<CCatalogueScreen*>(product->GetParent()) : nullptr;
    if (!catalogue || !CProductMoveCommand::CanMove(*product, by))
        return;
    RecordChange(product->GetMainFrame(),
                 std::make_unique<CProductMoveCommand>(*catalogue, *product, by));
    // The focus goes with the product to its new place.
    FocusElement(*element);
}

void CLumoView::ActOnProduct(CProductScreen& product, const std::function<void()>& action) {
    auto* catalogue = dynamic_cast<CCatalogueScreen*>(product.GetParent());
    const int index = catalogue ? catalogue->IndexOfProduct(product) : -1;
    action();
    // A deleted product lives on in the site's history, so it can still be
    // looked for.
    if (index < 0 || catalogue->IndexOfProduct(product) >= 0)
        return;
    // The products after it move up now rather than at the waiting layout,
    // so that the page scrolls to where the focus goes.
    if (CPageScreen* page = document_ ? document_->GetPage() : nullptr)
        page->Relayout();
    const std::vector<CScreen*> left = catalogue->GetChildren().DocumentOrder();
    CScreen* next = catalogue; // its box that adds a product
    if (!left.empty()) {
        const std::size_t place = std::min<std::size_t>(index, left.size() - 1);
        auto* neighbour = dynamic_cast<CProductScreen*>(left[place]);
        if (CScreen* box = neighbour ? neighbour->GetClickBox() : nullptr)
            next = box;
    }
    FocusElement(*next);
}

void CLumoView::ClickOn(CScreen& element) {
    if (CProductScreen* product = ProductOf(&element))
        ActOnProduct(*product, [&element] { element.OnClick(); });
    else
        element.OnClick();
}

// marked_ can outlive the element it points to, so other methods ask here instead of following it
// directly.
CScreen* CLumoView::MarkedElement() const {
    const CPageScreen* page = document_ ? document_->GetPage() : nullptr;
    return page && CFocusChain::Contains(*page, marked_) ? marked_ : nullptr;
}

CScreen* CLumoView::ElementWithFocus() const {
    // The parent check leaves out an editor that has the focus in another window; commands on
    // products here must not act on that one.
    if (CTextEditor* editor = FocusedEditor(); editor && editor->parentWidget() == viewport())
        return editor->GetOwner();
    // The mark counts only while this view holds the focus itself, or held it before the menu bar
    // borrowed it.
    return FocusHolder() == this ? MarkedElement() : nullptr;
}

// The search starts with the element itself, so a product is its own answer.
CProductScreen* CLumoView::ProductOf(CScreen* element) {
    for (CScreen* each = element; each; each = each->GetParent()) {
        if (auto* product = dynamic_cast<CProductScreen*>(each))
            return product;
    }
    return nullptr;
}

void CLumoView::FocusElement(CScreen& element) {
    ShowArea(CFocusChain::Area(element));
    if (auto* text = dynamic_cast<CTextScreen*>(&element); text && text->IsEditable()) {
        marked_ = nullptr;
        text->BeginEditing();
        // The editor can take a little more room than the drawn text, which
        // moves what follows it on a card.
        ShowArea(CFocusChain::Area(element));
        return;
    }
    marked_ = &element;
    setFocus(Qt::TabFocusReason); // the editor, if shown, hands its text back
    viewport()->update();
    CElementAccessible::AnnounceFocus(element, *this);
}

quint64 CLumoView::GetChangeStamp() const {
    return (changes_ << 32) ^ CElementAccessible::EndCount();
}

// Ends the editing but keeps the keyboard on the same text, which becomes the marked element.
void CLumoView::StopEditing(CTextScreen& text) {
    marked_ = &text;
    setFocus(Qt::OtherFocusReason);
    // The editor is looked up only after the focus has moved, and there may be none by then.
    if (CTextEditor* editor = text.GetEditor())
        editor->Detach();
    viewport()->update();
}

void CLumoView::ScrollByPage(bool down) {
    verticalScrollBar()->triggerAction(down ? QAbstractSlider::SliderPageStepAdd
                                            : QAbstractSlider::SliderPageStepSub);
}

void CLumoView::ShowArea(const QRect& area) {
    const QRect shown(GetScrollPosition(), viewport()->size());
    // With 400 pixels shown from 100 on, an area from 450 to 550 ends beyond 500, so the bar goes
    // to min(450, 550 - 400) = 150. An area from 450 to 1050 is taller than the view: min(450,
    // 650) = 450 puts its start at the top. An area already in view moves nothing.
    const auto scrollTo = [](QScrollBar* bar, int start, int end, int shownStart, int length) {
        if (end > shownStart + length)
            bar->setValue(std::min(start, end - length));
        else if (start < shownStart)
            bar->setValue(start);
    };
    // QRect's bottom and right are the last pixels inside, so 1 is added to get the end that
    // scrollTo expects.
    scrollTo(verticalScrollBar(), area.top(), area.bottom() + 1, shown.top(), shown.height());
    scrollTo(horizontalScrollBar(), area.left(), area.right() + 1, shown.left(), shown.width());
}

// Tab and Shift+Tab walk the page's elements first. When the chain has no neighbour to offer, Qt's
// own handling lets the focus leave the view.
bool CLumoView::focusNextPrevChild(bool next) {
    const CPageScreen* page = document_ ? document_->GetPage() : nullptr;
    CScreen* neighbour = page ? CFocusChain::Neighbour(*page, MarkedElement(), next) : nullptr;
    if (!neighbour)
        return QAbstractScrollArea::focusNextPrevChild(next);
    FocusElement(*neighbour);
    return true;
}

void CLumoView::ActivateMarked() {
    if (CScreen* marked = MarkedElement())
        ActivateElement(*marked);
}

void CLumoView::ActivateElement(CScreen& element) {
    if (auto* entry = dynamic_cast<CNavBarElementScreen*>(&element))
        CLumoApp::Instance().GetMainFrame().ActivatePage(entry->GetAttribute("NAME"));
    else if (auto* text = dynamic_cast<CTextScreen*>(&element))
        FocusElement(*text);
    else
        ClickOn(element);
}

void CLumoView::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (event->modifiers() == Qt::NoModifier && MarkedElement() &&
        (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        ActivateMarked();
        return;
    }
    if (platform::OpenMenuByKey(*this, *event))
        return;
    QAbstractScrollArea::keyPressEvent(event);
}

void CLumoView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update(); // the mark shows while the view has the focus
}

void CLumoView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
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
    PageChanged();
    const QSize page = document_ ? document_->GetPageSize() : QSize();
    horizontalScrollBar()->setRange(0, std::max(0, page.width() - viewport()->width()));
    verticalScrollBar()->setRange(0, std::max(0, page.height() - viewport()->height()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setPageStep(viewport()->height());
    // A line of text per step: the wheel moves the platform's number of lines.
    const int line = fontMetrics().lineSpacing();
    horizontalScrollBar()->setSingleStep(line);
    verticalScrollBar()->setSingleStep(line);
    viewport()->update();
}

void CLumoView::OnTitleChanged() {
    if (auto* frame = qobject_cast<CChildFrame*>(parentWidget()))
        frame->UpdateTitle();
    CLumoApp::Instance().GetMainFrame().UpdateCaption();
}

// The document's PageInit runs from event(), once the caller has returned to the event loop.
void CLumoView::PostPageInit() {
    QCoreApplication::postEvent(this, new QEvent(PageEvents::kPageInit));
}

void CLumoView::PostRelayout() {
    // One waiting re-layout lays the page out as it is by then: asking again
    // before it has run would only repeat it (every page added to a site asks
    // every open page).
    if (relayoutPosted_)
        return;
    // While this is set, paintEvent draws nothing either, so each request must end in the
    // kRelayout event that clears it.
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
    // A page still being set up is laid out whole once it is.
    if (!page || !page->IsInitialised())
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

// Queued, so that an element or command of this page can ask for the close and still finish its
// own work before the window goes.
void CLumoView::PostCloseFrame() {
    if (QWidget* frame = parentWidget())
        QMetaObject::invokeMethod(frame, "close", Qt::QueuedConnection);
}

QPoint CLumoView::GetScrollPosition() const {
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

// The line count stored at the end is the one read before the new geometry. NotifyOwner runs while
// the editor still holds its earlier last count.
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
        PageChanged();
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
    PageChanged(); // whatever changed is drawn
    QPainter painter(viewport());
    const QPoint scroll = GetScrollPosition();
    painter.translate(-scroll);
    if (document_) {
        platform::CDC dc(painter); // what it draws on top is drawn as it goes
        document_->Display(dc, 0, 0);
    }
    if (CScreen* marked = hasFocus() ? MarkedElement() : nullptr)
        DrawFocusRing(painter, CFocusChain::Area(*marked), QRect(scroll, viewport()->size()));
}

// render() draws the viewport together with its child widgets, so the result is the part of the
// page scrolled into view.
void CLumoView::RenderPage(QPainter& painter) {
    viewport()->render(&painter);
}

void CLumoView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    OnUpdate();
}

// No pixels are shifted: the repaint reads the new scroll position and draws the page from there.
void CLumoView::scrollContentsBy(int, int) {
    viewport()->update();
}

void CLumoView::mousePressEvent(QMouseEvent* event) {
    // True means that a text editor took the click and has the focus; going on to setFocus would
    // take it away again.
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
        // The drag lasts until the last button is up. If the editor is destroyed before that, the
        // QPointer turns null and the moves stop being passed on.
        if (event->buttons() == Qt::NoButton)
            pressedEditor_ = nullptr;
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

// pressedEditor_ must be set. For an editor at (50, 80), a press at (60, 90) in the viewport
// arrives as (10, 10).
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
    marked_ = nullptr;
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
    // The keys go on from a picture or box clicked, as after Tab; after a
    // product deleted from its box, from the product in its place.
    if (CFocusChain::IsFocusable(*element)) {
        marked_ = element;
        CElementAccessible::AnnounceFocus(*element, *this);
    }
    ClickOn(*element);
    return false;
}

void CLumoView::contextMenuEvent(QContextMenuEvent* event) {
    CScreen* element = nullptr;
    QPoint at = event->globalPos();
    if (event->reason() == QContextMenuEvent::Keyboard) {
        // The keys open the menu of what they act on, at that element
        // wherever the pointer is.
        element = MarkedElement();
        if (element) {
            const QRect shown =
                CFocusChain::Area(*element).translated(-GetScrollPosition()) & viewport()->rect();
            at = viewport()->mapToGlobal(shown.isEmpty() ? viewport()->rect().center()
                                                         : shown.center());
        }
    } else if (document_) {
        const QPoint page = event->pos() + GetScrollPosition();
        element = document_->HitTest(page.x(), page.y());
    }
    if (!element || !ShowMenuOf(*element, at))
        QAbstractScrollArea::contextMenuEvent(event);
}

bool CLumoView::ShowMenuOf(CScreen& element, const QPoint& globalAt) {
    CProductScreen* product = ProductOf(&element);
    if (!dynamic_cast<CClickBoxScreen*>(&element) || !product)
        return false;
    // The box is marked, and the keys go on from it, as after Tab.
    FocusElement(element);
    QMenu menu(this);
    menu.addAction("&Edit Product...", this,
                   [this, product] { ActOnProduct(*product, [product] { product->Edit(); }); });
    menu.addAction("Move e&arlier", this, [this, &element] { MoveProductOf(&element, -1); })
        ->setEnabled(CProductMoveCommand::CanMove(*product, -1));
    menu.addAction("Move &later", this, [this, &element] { MoveProductOf(&element, 1); })
        ->setEnabled(CProductMoveCommand::CanMove(*product, 1));
    menu.addSeparator();
    menu.addAction("&Delete Product", this, [this, product] {
        ActOnProduct(*product, [product] { product->DeleteAsked(); });
    });
    menu.exec(globalAt);
    return true;
}

void CLumoView::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click with the right button shows the class name of the element under the pointer.
    if (event->button() == Qt::RightButton && document_) {
        const QPoint page = event->position().toPoint() + GetScrollPosition();
        CScreen* element = document_->HitTest(page.x(), page.y());
        platform::MessageBox(element ? QString::fromStdString(element->GetClassName())
                                     : QString("No Object found!!"));
    }
    QAbstractScrollArea::mouseDoubleClickEvent(event);
}

// The editor may belong to another window; a caller that needs one of this view checks its parent,
// as ElementWithFocus does.
CTextEditor* CLumoView::FocusedEditor() const {
    return qobject_cast<CTextEditor*>(FocusHolder());
}

// Without this, opening a menu by its letter would disable Cut, Copy and the product commands,
// since the menu bar has the focus just when their state is asked for.
QWidget* CLumoView::FocusHolder() const {
    QWidget* focused = QApplication::focusWidget();
    return qobject_cast<QMenuBar*>(focused) ? focusHolder_.data() : focused;
}

// The states rest on the same lookups as the handlers set in the constructor, so an enabled
// command finds its target. An id not listed gives nullopt, which is neither enabled nor disabled.
std::optional<bool> CLumoView::GetCommandState(int id) const {
    switch (id) {
    case ID_EDIT_CUT:
    case ID_EDIT_COPY:
        return FocusedEditor() != nullptr;
    case ID_EDIT_PRODUCT:
    case ID_DELETE_PRODUCT:
        return ProductOf(ElementWithFocus()) != nullptr;
    case ID_PRODUCT_MOVE_EARLIER:
    case ID_PRODUCT_MOVE_LATER: {
        const CProductScreen* product = ProductOf(ElementWithFocus());
        return product &&
               CProductMoveCommand::CanMove(*product, id == ID_PRODUCT_MOVE_EARLIER ? -1 : 1);
    }
    case ID_CHOOSE_PICTURE:
        return dynamic_cast<CImageScreen*>(ElementWithFocus()) != nullptr;
    case ID_EDIT_PASTE: {
        const QMimeData* data = QApplication::clipboard()->mimeData();
        // Paste needs both an editor to receive the text and text that is not empty; a clipboard
        // holding only a picture leaves it disabled.
        return FocusedEditor() && data && data->hasText() && !data->text().isEmpty();
    }
    default:
        return std::nullopt;
    }
}

void CLumoView::Print(bool preview) {
    QPrinter printer;
    // Serves both the printer and the preview, which may ask for the page again each time it is
    // redrawn.
    const auto draw = [this](QPrinter* target) {
        QPainter painter(target);
        const QRect page = painter.viewport();
        const QSize content = viewport()->size();
        // Shrinks to fit but never enlarges. A viewport of 800 by 600 on a page area of 400 by 900
        // gives min(1, min(0.5, 1.5)) = 0.5, the same for both directions, so the proportions
        // stay.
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
    // Cancelling the dialog prints nothing.
    if (platform::RunModal(dialog) == QDialog::Accepted)
        draw(&printer);
}
