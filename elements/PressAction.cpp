/*
 * Offers a single press action and carries it out through the element's view, so pressing does
 * nothing while the element has no view; other action names are ignored.
 */
#include "elements/PressAction.h"

#include "model/PageView.h"
#include "model/Screen.h"

QStringList CPressAction::actionNames() const {
    return {pressAction()};
}

void CPressAction::doAction(const QString& actionName) {
    if (actionName != pressAction())
        return;
    if (IPageView* view = element_.GetView())
        view->ActivateElement(element_);
}

QStringList CPressAction::keyBindingsForAction(const QString& actionName) const {
    return actionName == pressAction()
               ? QStringList{QStringLiteral("Return"), QStringLiteral("Space")}
               : QStringList{};
}
