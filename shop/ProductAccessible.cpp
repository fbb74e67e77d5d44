/*
 * Presents a product to assistive technology under its current name, with its basket button as a
 * part.
 */
#include "shop/ProductAccessible.h"

#include "shop/ProductButtonAccessible.h"
#include "shop/ProductScreen.h"

CProductAccessible::CProductAccessible(CProductScreen& product, IPageView& view)
    : CElementAccessible(product, view), product_(product) {}

QString CProductAccessible::Name() const {
    return QString::fromStdString(product_.GetDetails().name);
}

std::vector<QAccessibleInterface*> CProductAccessible::Parts() const {
    // The id is looked up on each call, and the button is made again if it leads nowhere.
    QAccessibleInterface* button = button_ ? QAccessible::accessibleInterface(button_) : nullptr;
    if (!button) {
        button_ = KeepPart(new CProductButtonAccessible(product_, *View()));
        button = QAccessible::accessibleInterface(button_);
    }
    return {button};
}
