/*
 * Presents a navigation-bar entry to assistive technology as a link: the base class supplies the
 * general state, the entry's NAME attribute gives the spoken name, and the press action is handed
 * out through interface_cast.
 */
#include "elements/NavLinkAccessible.h"

#include "elements/NavBarElementScreen.h"

CNavLinkAccessible::CNavLinkAccessible(CNavBarElementScreen& entry, IPageView& view)
    : CElementAccessible(entry, view), CPressAction(entry), entry_(entry) {}

QAccessible::State CNavLinkAccessible::state() const {
    QAccessible::State state = CElementAccessible::state();
    state.linked = true;
    return state;
}

void* CNavLinkAccessible::interface_cast(QAccessible::InterfaceType type) {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
}

QString CNavLinkAccessible::Name() const {
    return QString::fromStdString(entry_.ReadAttribute("NAME"));
}
