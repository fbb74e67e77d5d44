#pragma once

#include "elements/ElementAccessible.h"
#include "elements/PressAction.h"

class CClickBoxScreen;

// A product's click box: a button that opens the product's dialog.
class CClickBoxAccessible : public CElementAccessible, public CPressAction {
public:
    CClickBoxAccessible(CClickBoxScreen& box, IPageView& view);

    QAccessible::Role role() const override { return QAccessible::Button; }
    void* interface_cast(QAccessible::InterfaceType type) override;

protected:
    QString Name() const override { return QStringLiteral("Edit product"); }
};
