#pragma once

#include <QPoint>
#include <QRect>

class CScreen;
class CTextEditor;
class CTextScreen;
class QWidget;

// What the elements of a page need from the view that shows it.
class IPageView {
public:
    virtual ~IPageView() = default;

    virtual QPoint GetScrollPosition() const = 0;
    // Closes the page's window once the current event has been handled.
    virtual void PostCloseFrame() = 0;
    // The widget that text editors are children of (the view's client area).
    virtual QWidget* GetEditorParent() = 0;
    // An editor asks for the size that fits its content.
    virtual void OnRequestResize(CTextEditor& editor, const QRect& requested) = 0;
    // After the current event: the element's size changed (a picture was
    // loaded), so its page lays itself out again.
    virtual void PostReshuffle(CScreen& element) = 0;
    // After the current event: the whole page lays itself out and repaints.
    virtual void PostRelayout() = 0;
    // The widget the page is shown in, to own dialogs and to tell whether
    // the page is on screen.
    virtual QWidget* GetWindow() = 0;

    // The keyboard reaches the element (Tab): a text is edited; anything
    // else is marked on the page, for Enter or Space to act on. Either way
    // it is scrolled into view.
    virtual void FocusElement(CScreen& element) = 0;
    // The element the keys act on, the text being edited or the marked
    // element, while the view has the focus; else null.
    virtual CScreen* GetFocusedElement() const = 0;
    // What a click on the element does (a screen reader's press).
    virtual void ActivateElement(CScreen& element) = 0;
    // The user leaves the text with Escape: the editor steps aside and the
    // view keeps the focus, on the text.
    virtual void StopEditing(CTextScreen& text) = 0;
    // Page Up and Page Down while a text is edited scroll the page.
    virtual void ScrollByPage(bool down) = 0;
};
