#pragma once

#include "model/PageView.h"
#include "shell/CommandTarget.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <functional>
#include <vector>

class CLumoDoc;
class CProductScreen;
class CScreen;
class CTextEditor;

// The scrolling view onto one page: draws it, turns clicks into actions on
// the element under the pointer, hosts the text editors and carries the
// clipboard commands to the one being edited.
class CLumoView : public QAbstractScrollArea, public IPageView, public CCommandTarget {
    Q_OBJECT

public:
    CLumoView(CLumoDoc& document, QWidget* parent);
    ~CLumoView() override;

    CLumoDoc* GetDocument() const { return document_; }
    void DetachDocument() { document_ = nullptr; }

    void OnInitialUpdate();
    // Scroll range follows the page's size.
    void OnUpdate();
    void OnTitleChanged();
    void PostPageInit();
    void PostRelayout() override;
    bool IsRelayoutPosted() const { return relayoutPosted_; }
    // Pictures that arrive together are fitted in by one event.
    void PostReshuffle(CScreen& element) override;
    QWidget* GetWindow() override { return this; }
    void FocusElement(CScreen& element) override;
    void StopEditing(CTextScreen& text) override;
    void ScrollByPage(bool down) override;
    CScreen* GetFocusedElement() const override { return ElementWithFocus(); }
    void ActivateElement(CScreen& element) override;
    // Changes whenever the page may have changed: laid out, drawn, an
    // element gone.
    quint64 GetChangeStamp() const;

    QPoint GetScrollPosition() const override;
    void PostCloseFrame() override;
    QWidget* GetEditorParent() override { return viewport(); }
    void OnRequestResize(CTextEditor& editor, const QRect& requested) override;

    std::optional<bool> GetCommandState(int id) const override;

    // The element marked with the keyboard focus, while it is still on the
    // page; null while a text is edited.
    CScreen* MarkedElement() const;

    // Draws the page as the view shows it, text editors included.
    void RenderPage(QPainter& painter);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // A product's click box offers what can be done with the product, on
    // the right button, the Menu key or Shift+F10.
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Answers whether the click went on to the text editor, which then has
    // the focus.
    bool ClickAt(const QMouseEvent& event);
    // A press that placed the editor goes on to it, and so do the moves and
    // the release that follow, so that dragging selects from the first click.
    void PassToEditor(const QMouseEvent& event);
    void Reshuffle();
    CTextEditor* FocusedEditor() const;
    // The focused widget, or while a menu is reached by its letter the one
    // that had the focus before.
    QWidget* FocusHolder() const;
    // The clipboard commands go to the editor being typed in, if any.
    void WithFocusedEditor(void (CTextEditor::*operation)());
    void Print(bool preview);
    // What holds the keyboard focus in this view: the text being edited or
    // the marked element.
    CScreen* ElementWithFocus() const;
    // The product that element belongs to, or null.
    static CProductScreen* ProductOf(CScreen* element);
    // The element's product one place earlier or later, as a step of the
    // site's history; the focus goes with it.
    void MoveProductOf(CScreen* element, int by);
    // Acts on the marked element as a click on it would.
    void ActivateMarked();
    // A click on the element; on a part of a product, through ActOnProduct.
    void ClickOn(CScreen& element);
    // Runs what may take the product off its page (its dialog, Delete
    // Product). When it goes, the focus goes to the product now in its
    // place, the one before when it was the last, or the box that adds one
    // when none is left, so that Tab goes on from there.
    void ActOnProduct(CProductScreen& product, const std::function<void()>& action);
    // The element's own menu, opened at globalAt; false when it has none.
    bool ShowMenuOf(CScreen& element, const QPoint& globalAt);
    // The page changed: what screen readers were told of it is out of date.
    void PageChanged() { ++changes_; }
    // Scrolls the least that shows the area (page coordinates).
    void ShowArea(const QRect& area);

    CLumoDoc* document_; // not owned
    bool relayoutPosted_ = false;
    std::vector<CScreen*> reshuffles_;    // not owned; may be gone when handled
    QPointer<CTextEditor> pressedEditor_; // not owned; set while its press lasts
    CScreen* marked_ = nullptr;           // not owned; checked against the page before each use
    quint64 changes_ = 0;
    // The widget that last held the focus, other than the menu bar, which
    // only borrows it while a menu is reached by its letter.
    QPointer<QWidget> focusHolder_;
};
