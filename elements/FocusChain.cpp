#include "elements/FocusChain.h"

#include "elements/ClickBoxScreen.h"
#include "elements/ImageScreen.h"
#include "elements/NavBarElementScreen.h"
#include "elements/TextScreen.h"

#include <algorithm>
#include <vector>

namespace {

// Where the element is read: the places of its containers below root, from
// the outermost in, then its own. Elements are read container by container,
// so that a card of a grid is read whole before the card beside it.
std::vector<QPoint> ReadingPlace(const CScreen& root, const CScreen& element) {
    std::vector<QPoint> place{CFocusChain::Area(element).topLeft() - element.GetAbsoluteOffset() +
                              element.GetOffset()};
    for (const CScreen* above = element.GetParent(); above && above != &root;
         above = above->GetParent())
        place.push_back(above->GetOffset());
    std::reverse(place.begin(), place.end());
    return place;
}

bool ReadEarlier(const std::vector<QPoint>& a, const std::vector<QPoint>& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](const QPoint& p, const QPoint& q) {
                                            return p.y() != q.y() ? p.y() < q.y() : p.x() < q.x();
                                        });
}

std::vector<CScreen*> InPageOrder(const CScreen& root) {
    struct Placed {
        CScreen* element;
        std::vector<QPoint> at;
    };
    std::vector<Placed> placed;
    root.AnyInTree([&](const CScreen& each) {
        if (CFocusChain::IsFocusable(each)) {
            // The walk only reads the page; the elements found are the page's own.
            auto* element = const_cast<CScreen*>(&each);
            placed.push_back({element, ReadingPlace(root, *element)});
        }
        return false;
    });
    // The walk visits the newest first; the oldest first keeps ties in the
    // order the elements were made.
    std::reverse(placed.begin(), placed.end());
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return ReadEarlier(a.at, b.at); });
    std::vector<CScreen*> elements;
    elements.reserve(placed.size());
    for (const Placed& each : placed)
        elements.push_back(each.element);
    return elements;
}

} // namespace

bool CFocusChain::IsFocusable(const CScreen& element) {
    if (!element.GetParent())
        return false;
    if (const auto* text = dynamic_cast<const CTextScreen*>(&element))
        return text->IsEditable();
    if (dynamic_cast<const CImageScreen*>(&element))
        return !element.ReadAttribute("NAME").empty();
    return dynamic_cast<const CClickBoxScreen*>(&element) ||
           dynamic_cast<const CNavBarElementScreen*>(&element) ||
           !element.GetButtonArea().isEmpty();
}

CScreen* CFocusChain::Neighbour(const CScreen& root, const CScreen* from, bool next) {
    const std::vector<CScreen*> elements = InPageOrder(root);
    if (elements.empty())
        return nullptr;
    const auto found = std::find(elements.begin(), elements.end(), from);
    // A null from is not in the list either, so it ends here too.
    if (found == elements.end())
        return next ? elements.front() : elements.back();
    const auto index = static_cast<std::size_t>(found - elements.begin());
    const std::size_t count = elements.size();
    // Adding count first keeps the unsigned index from wrapping below zero: with 3 elements,
    // stepping back from 0 gives (0 + 3 - 1) % 3 = 2.
    return elements[next ? (index + 1) % count : (index + count - 1) % count];
}

bool CFocusChain::Contains(const CScreen& root, const CScreen* element) {
    // Only the address is compared until the walk has found it, so a pointer to an element already
    // gone is not followed.
    return element && root.AnyInTree([&](const CScreen& each) { return &each == element; }) &&
           IsFocusable(*element);
}

QRect CFocusChain::Area(const CScreen& element) {
    const QRect button = element.GetButtonArea();
    if (!button.isEmpty())
        return button.translated(element.GetAbsoluteOffset());
    return QRect(element.GetAbsoluteOffset(), element.GetSize());
}
