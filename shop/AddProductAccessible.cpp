/*
 * Lets a screen reader press the catalogue's add box through Qt's action interface.
 */
#include "shop/AddProductAccessible.h"

#include "shop/CatalogueScreen.h"

CAddProductAccessible::CAddProductAccessible(CCatalogueScreen& catalogue, IPageView& view)
    : CElementAccessible(catalogue, view), CPressAction(catalogue) {}

void* CAddProductAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The cast matters: the action base has its own address within the object, and a void pointer
    // carries no type to correct it by.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
}
