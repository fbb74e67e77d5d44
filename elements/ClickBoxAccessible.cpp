/*
 * Builds a click box's screen reader object: CElementAccessible answers for its place and state,
 * CPressAction for pressing it.
 */
#include "elements/ClickBoxAccessible.h"

#include "elements/ClickBoxScreen.h"

CClickBoxAccessible::CClickBoxAccessible(CClickBoxScreen& box, IPageView& view)
    : CElementAccessible(box, view), CPressAction(box) {}

void* CClickBoxAccessible::interface_cast(QAccessible::InterfaceType type) {
    // Callers get an untyped pointer, so the cast must yield the action base's own address.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
}
