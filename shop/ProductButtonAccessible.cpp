/*
 * Answers for a product's basket button with the caption its class holds and the place the product
 * reports when asked.
 */
#include "shop/ProductButtonAccessible.h"

#include "shop/ProductScreen.h"

CProductButtonAccessible::CProductButtonAccessible(CProductScreen& product, IPageView& view)
    : CPartAccessible(product, view), product_(product) {}

QString CProductButtonAccessible::Name() const {
    return QString::fromUtf8(CProductScreen::kAddToBasket);
}

QRect CProductButtonAccessible::Place() const {
    return product_.GetBasketButton();
}
