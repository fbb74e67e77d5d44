#pragma once

#include "elements/PartAccessible.h"

class CProductScreen;

// A card's "Add to basket" button. Unavailable: it is a picture here and
// works on the published page.
class CProductButtonAccessible : public CPartAccessible {
public:
    CProductButtonAccessible(CProductScreen& product, IPageView& view);

    QAccessible::Role role() const override { return QAccessible::Button; }

protected:
    QString Name() const override;
    bool IsPicturedButton() const override { return true; }
    QRect Place() const override;

private:
    CProductScreen& product_;
};
