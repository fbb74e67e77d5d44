/*
 * Presents the catalogue to assistive tools as a group that passes the focus on to its add button,
 * which is made on first request and found again by its id.
 */
#include "shop/CatalogueAccessible.h"

#include "model/PageView.h"
#include "shop/AddProductAccessible.h"
#include "shop/CatalogueScreen.h"

#include <QWidget>

CCatalogueAccessible::CCatalogueAccessible(CCatalogueScreen& catalogue, IPageView& view)
    : CElementAccessible(catalogue, view), catalogue_(catalogue) {}

QAccessible::State CCatalogueAccessible::state() const {
    // The add button holds the focus in its place.
    QAccessible::State state = CElementAccessible::state();
    state.focusable = false;
    state.focused = false;
    return state;
}

QRect CCatalogueAccessible::rect() const {
    QWidget* shown = View()->GetEditorParent();
    if (!shown || !isValid())
        return {};
    // Taking the scroll position off the page offset gives a point in the shown widget, which
    // mapToGlobal turns into a screen position.
    const QPoint at = catalogue_.GetAbsoluteOffset() - View()->GetScrollPosition();
    return QRect(shown->mapToGlobal(at), catalogue_.GetSize());
}

QAccessibleInterface* CCatalogueAccessible::FocusObject() {
    return AddButton();
}

std::vector<QAccessibleInterface*> CCatalogueAccessible::Parts() const {
    return {AddButton()};
}

QAccessibleInterface* CCatalogueAccessible::AddButton() const {
    // Zero means not made yet; keeping the id makes repeated calls reuse one button.
    if (!addButton_)
        addButton_ = KeepPart(new CAddProductAccessible(catalogue_, *View()));
    return QAccessible::accessibleInterface(addButton_);
}
