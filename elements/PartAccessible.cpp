/*
 * Answers accessibility queries for a part by looking up its element's object afresh on each call
 * instead of keeping a pointer to it. Validity, window, visibility and screen position all derive
 * from that owner.
 */
#include "elements/PartAccessible.h"

#include "elements/ElementAccessible.h"

CElementAccessible* CPartAccessible::Owner() const {
    return CElementAccessible::Of(element_, view_);
}

bool CPartAccessible::isValid() const {
    const CElementAccessible* owner = Owner();
    return owner && owner->isValid();
}

QWindow* CPartAccessible::window() const {
    const CElementAccessible* owner = Owner();
    return owner ? owner->window() : nullptr;
}

QAccessibleInterface* CPartAccessible::parent() const {
    return Owner();
}

QRect CPartAccessible::rect() const {
    const CElementAccessible* owner = Owner();
    const QRect place = Place();
    if (!owner || place.isEmpty())
        return {};
    const QRect whole = owner->rect();
    // A place at (10, 20) in an element whose rectangle starts at (300, 400) gives (310, 420). An
    // empty owner rectangle gives an empty result, not a place near the screen's origin.
    return whole.isEmpty() ? QRect() : place.translated(whole.topLeft());
}

QAccessible::State CPartAccessible::state() const {
    QAccessible::State state;
    const CElementAccessible* owner = Owner();
    if (!owner || !owner->isValid()) {
        state.invisible = true;
        return state;
    }
    state.invisible = owner->state().invisible; // on a page not shown
    state.offscreen = owner->IsOffscreen(rect());
    state.disabled = IsPicturedButton();
    return state;
}

QString CPartAccessible::Description() const {
    return IsPicturedButton() ? QStringLiteral("Works on the published page") : QString();
}
