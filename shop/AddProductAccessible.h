#pragma once

#include "elements/ElementAccessible.h"
#include "elements/PressAction.h"

class CCatalogueScreen;

// The catalogue's box that adds a product: a button after the last
// product. The products stand beside it, not under it.
class CAddProductAccessible : public CElementAccessible, public CPressAction {
public:
    CAddProductAccessible(CCatalogueScreen& catalogue, IPageView& view);

    QAccessible::Role role() const override { return QAccessible::Button; }
    void* interface_cast(QAccessible::InterfaceType type) override;

protected:
    QString Name() const override { return QStringLiteral("Add a product"); }
    std::vector<CScreen*> Children() const override { return {}; }
    bool HoldsOthers() const override { return false; }
};
