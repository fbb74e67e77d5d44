/*
 * Stands for one part of the basket by its index, asking the basket again for text and place at
 * each call, while the role stays as given at construction.
 */
#include "shop/BasketPartAccessible.h"

#include "shop/BasketScreen.h"

CBasketPartAccessible::CBasketPartAccessible(CBasketScreen& basket, IPageView& view,
                                             std::size_t index, bool button)
    : CPartAccessible(basket, view), basket_(basket), index_(index), button_(button) {}

QAccessible::Role CBasketPartAccessible::role() const {
    return button_ ? QAccessible::Button : QAccessible::StaticText;
}

QString CBasketPartAccessible::Name() const {
    const std::vector<CBasketScreen::ShownPart> parts = basket_.GetShownParts();
    // The list can shrink under an older object: without delivery line and PayPal button it goes
    // from 12 parts to 10, and index 11 answers an empty text.
    return index_ < parts.size() ? parts[index_].text : QString();
}

QRect CBasketPartAccessible::Place() const {
    const std::vector<CBasketScreen::ShownPart> parts = basket_.GetShownParts();
    return index_ < parts.size() ? parts[index_].place : QRect();
}
