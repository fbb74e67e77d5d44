#pragma once

#include "elements/ElementAccessible.h"

class CProductScreen;

// A product of the catalogue: a group named after the product, holding its
// name, price, picture, description and click box.
class CProductAccessible : public CElementAccessible {
public:
    CProductAccessible(CProductScreen& product, IPageView& view);

    QAccessible::Role role() const override { return QAccessible::Grouping; }

protected:
    QString Name() const override;

private:
    CProductScreen& product_;
};
