#pragma once

#include "elements/NamedAccessible.h"

#include <QAccessibleInterface>

class CElementAccessible;
class CScreen;
class IPageView;

// A part of an element that the view draws but that is no element of its
// own (the catalogue's add picture, a basket's lines and buttons): an object
// inside the element's, placed in the element's coordinates, made and
// dropped by the element's object.
class CPartAccessible : public CNamedAccessible {
public:
    CPartAccessible(CScreen& element, IPageView& view) : element_(element), view_(view) {}

    // While its element's object is.
    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QRect rect() const override;
    QAccessible::State state() const override;

protected:
    // Where it lies in its element; empty when it is not shown.
    virtual QRect Place() const = 0;
    // A picture of a button of the published page: unavailable here, and
    // described as working there.
    virtual bool IsPicturedButton() const { return false; }
    QString Description() const override;
    CScreen& GetElement() const { return element_; }
    IPageView& GetView() const { return view_; }

private:
    CElementAccessible* Owner() const;

    CScreen& element_;
    IPageView& view_;
};
