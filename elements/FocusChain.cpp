#include "elements/FocusChain.h"

#include "elements/ClickBoxScreen.h"
#include "elements/ImageScreen.h"
#include "elements/NavBarElementScreen.h"
#include "elements/TextScreen.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<CScreen*> InPageOrder(const CScreen& root) {
    struct Placed {
        CScreen* element;
        QPoint at;
    };
    std::vector<Placed> placed;
    root.AnyInTree([&](const CScreen& each) {
        if (CFocusChain::IsFocusable(each)) {
            // The walk only reads the page; the elements found are the page's own.
            auto* element = const_cast<CScreen*>(&each);
            placed.push_back({element, CFocusChain::Area(*element).topLeft()});
        }
        return false;
    });
    // The walk visits the newest first; the oldest first keeps ties in the
    // order the elements were made.
    std::reverse(placed.begin(), placed.end());
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return a.at.y() != b.at.y() ? a.at.y() < b.at.y() : a.at.x() < b.at.x();
    });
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
    if (found == elements.end())
        return next ? elements.front() : elements.back();
    const auto index = static_cast<std::size_t>(found - elements.begin());
    const std::size_t count = elements.size();
    return elements[next ? (index + 1) % count : (index + count - 1) % count];
}

bool CFocusChain::Contains(const CScreen& root, const CScreen* element) {
    return element && root.AnyInTree([&](const CScreen& each) { return &each == element; }) &&
           IsFocusable(*element);
}

QRect CFocusChain::Area(const CScreen& element) {
    const QRect button = element.GetButtonArea();
    if (!button.isEmpty())
        return button.translated(element.GetAbsoluteOffset());
    return QRect(element.GetAbsoluteOffset(), element.GetSize());
}
