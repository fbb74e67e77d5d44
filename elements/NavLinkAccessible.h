#pragma once

#include "elements/ElementAccessible.h"
#include "elements/PressAction.h"

class CNavBarElementScreen;

// A title of the navigation bar: a link that brings its page forward.
class CNavLinkAccessible : public CElementAccessible, public CPressAction {
public:
    CNavLinkAccessible(CNavBarElementScreen& entry, IPageView& view);

    QAccessible::Role role() const override { return QAccessible::Link; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

protected:
    QString Name() const override;

private:
    CNavBarElementScreen& entry_;
};
