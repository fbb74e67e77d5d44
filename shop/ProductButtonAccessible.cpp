#include "shop/ProductButtonAccessible.h"

#include "shop/ProductScreen.h"

CProductButtonAccessible::CProductButtonAccessible(CProductScreen& product, IPageView& view)
    : CPartAccessible(product, view), product_(product) {}

QAccessible::State CProductButtonAccessible::state() const {
    QAccessible::State state = CPartAccessible::state();
    state.disabled = true;
    return state;
}

QString CProductButtonAccessible::Name() const {
    return QString::fromUtf8(CProductScreen::kAddToBasket);
}

QString CProductButtonAccessible::Description() const {
    return QStringLiteral("Works on the published page");
}

QRect CProductButtonAccessible::Place() const {
    return product_.GetBasketButton();
}
