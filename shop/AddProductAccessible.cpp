#include "shop/AddProductAccessible.h"

#include "elements/FocusChain.h"
#include "model/PageView.h"
#include "shop/CatalogueScreen.h"

CAddProductAccessible::CAddProductAccessible(CCatalogueScreen& catalogue, IPageView& view)
    : CPartAccessible(catalogue, view), CPressAction(catalogue), catalogue_(catalogue) {}

QAccessible::State CAddProductAccessible::state() const {
    QAccessible::State state = CPartAccessible::state();
    // The keyboard reaches the picture as it reaches the catalogue.
    state.focusable = CFocusChain::IsFocusable(catalogue_);
    state.focused = GetView().GetFocusedElement() == &catalogue_;
    return state;
}

void* CAddProductAccessible::interface_cast(QAccessible::InterfaceType type) {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
}

QRect CAddProductAccessible::Place() const {
    return catalogue_.GetAddPlace();
}
