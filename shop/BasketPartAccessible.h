#pragma once

#include "elements/PartAccessible.h"

class CBasketScreen;

// A line or button of the basket's picture. A button is unavailable: it is
// a picture here and works on the published page.
class CBasketPartAccessible : public CPartAccessible {
public:
    // The basket's index-th shown part, a button or not.
    CBasketPartAccessible(CBasketScreen& basket, IPageView& view, std::size_t index, bool button);

    QAccessible::Role role() const override;

protected:
    QString Name() const override;
    bool IsPicturedButton() const override { return button_; }
    QRect Place() const override;

private:
    CBasketScreen& basket_;
    std::size_t index_;
    bool button_;
};
