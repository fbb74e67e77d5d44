/*
 * Keeps one accessible object for each part the basket shows, in the order the basket lists them.
 * The texts are compared with those last seen, and a difference replaces all the objects, since
 * each finds its part by index.
 */
#include "shop/BasketAccessible.h"

#include "shop/BasketPartAccessible.h"
#include "shop/BasketScreen.h"

CBasketAccessible::CBasketAccessible(CBasketScreen& basket, IPageView& view)
    : CElementAccessible(basket, view), basket_(basket) {}

std::vector<QAccessibleInterface*> CBasketAccessible::Parts() const {
    const std::vector<CBasketScreen::ShownPart> parts = basket_.GetShownParts();
    QStringList shown;
    for (const CBasketScreen::ShownPart& part : parts)
        shown.push_back(part.text);
    if (shown != shown_ || parts_.size() != parts.size()) {
        ForgetParts();
        parts_.clear();
        for (std::size_t i = 0; i < parts.size(); ++i)
            parts_.push_back(
                KeepPart(new CBasketPartAccessible(basket_, *View(), i, parts[i].button)));
        shown_ = shown;
    }
    std::vector<QAccessibleInterface*> objects;
    // Ids are what is kept; the pointers are looked up again at each call.
    for (QAccessible::Id id : parts_)
        objects.push_back(QAccessible::accessibleInterface(id));
    return objects;
}
