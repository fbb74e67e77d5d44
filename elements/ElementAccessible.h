#pragma once

#include "elements/NamedAccessible.h"

#include <QAccessibleInterface>
#include <functional>
#include <vector>

class CScreen;
class IPageView;

// What a screen reader sees of one element that the page view draws, as an
// item view's cells are seen: an object with no widget of its own, made on
// first asking and kept, with its id, until its element goes. Containers
// have none: their children stand directly in the nearest object above.
class CElementAccessible : public CNamedAccessible {
public:
    // Makes the object of an element of a kind that has one, else null.
    using Maker = std::function<CElementAccessible*(CScreen& element, IPageView& view)>;
    static void SetMaker(Maker maker);
    // The element's object in a view, or null for an element without one.
    // The shared navigation bar and banner stand on every page: each view
    // has objects of its own for them.
    static CElementAccessible* Of(CScreen& element, IPageView& view);
    // The same in the view of the element's own page.
    static CElementAccessible* Of(CScreen& element);
    // The view is going: its objects go with it.
    static void ForgetView(const IPageView& view);
    // The elements with objects nearest below root, in the order a visitor
    // reads them: rows from the top, left to right along a row.
    static std::vector<CScreen*> ShownBelow(const CScreen& root, IPageView& view);
    // Counts the elements that have gone, so that a list of elements kept
    // by a reader can tell it may hold one no more.
    static quint64 EndCount();
    // Tells screen readers, and a listener if one is set (a test's record).
    static void Announce(QAccessibleEvent& event);
    static void SetListener(std::function<void(QAccessibleEvent&)> listener);
    // The keyboard reached the element in the view.
    static void AnnounceFocus(CScreen& element, IPageView& view);

    CElementAccessible(CScreen& element, IPageView& view) : element_(element), view_(view) {}
    ~CElementAccessible() override;

    // The object that holds the keyboard while the element does: itself, or
    // a drawn part of it (the catalogue's add picture).
    virtual QAccessibleInterface* FocusObject() { return this; }
    // Whether a part of the element, placed so on the screen, lies outside
    // the view's window.
    bool IsOffscreen(const QRect& place) const;

    CScreen& GetElement() const { return element_; }

    // On its page, in a view.
    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    // In screen coordinates, as the view shows the element now.
    QRect rect() const override;
    QAccessible::State state() const override;

protected:
    // The objects below this one: those of elements, then the drawn parts
    // that are no elements (a basket's lines and buttons).
    virtual std::vector<CScreen*> Children() const { return ShownBelow(element_, view_); }
    virtual std::vector<QAccessibleInterface*> Parts() const { return {}; }
    // Registers a part, to go when this object goes.
    QAccessible::Id KeepPart(QAccessibleInterface* part) const;
    void ForgetParts() const;
    IPageView* View() const { return &view_; }

private:
    std::vector<QAccessibleInterface*> AllChildren() const;

    CScreen& element_;
    IPageView& view_;
    mutable std::vector<QAccessible::Id> partIds_;
};
