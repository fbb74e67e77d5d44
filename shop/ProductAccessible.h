#pragma once

#include "elements/ElementAccessible.h"

class CProductScreen;

// A product of the catalogue: a group named after the product, holding its
// name, price, picture, description, click box and the picture of its
// "Add to basket" button.
class CProductAccessible : public CElementAccessible {
public:
    CProductAccessible(CProductScreen& product, IPageView& view);

    QAccessible::Role role() const override { return QAccessible::Grouping; }

protected:
    QString Name() const override;
    std::vector<QAccessibleInterface*> Parts() const override;

private:
    CProductScreen& product_;
    mutable QAccessible::Id button_ = 0; // made when first asked
};
