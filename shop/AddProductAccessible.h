#pragma once

#include "elements/PartAccessible.h"
#include "elements/PressAction.h"

class CCatalogueScreen;

// The catalogue's "Click here to add a product" picture: a button whose
// press asks for a new product, as a click does.
class CAddProductAccessible : public CPartAccessible, public CPressAction {
public:
    CAddProductAccessible(CCatalogueScreen& catalogue, IPageView& view);

    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

protected:
    QString Name() const override { return QStringLiteral("Add a product"); }
    QRect Place() const override;

private:
    CCatalogueScreen& catalogue_;
};
