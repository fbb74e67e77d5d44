#include "elements/ElementAccessible.h"

#include "elements/FocusChain.h"
#include "model/PageView.h"
#include "model/Screen.h"

#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <unordered_map>

namespace {

CElementAccessible::Maker& TheMaker() {
    static CElementAccessible::Maker maker;
    return maker;
}

std::function<void(QAccessibleEvent&)>& TheListener() {
    static std::function<void(QAccessibleEvent&)> listener;
    return listener;
}

// The ids of the objects made, by element; 0 for an element without one,
// so that it is asked only once.
std::unordered_map<const CScreen*, QAccessible::Id>& Ids() {
    static std::unordered_map<const CScreen*, QAccessible::Id> ids;
    return ids;
}

quint64 endCount = 0;

void ForgetElement(const CScreen* ending) {
    ++endCount;
    auto& ids = Ids();
    const auto found = ids.find(ending);
    if (found == ids.end())
        return;
    const QAccessible::Id id = found->second;
    ids.erase(found);
    if (id)
        QAccessible::deleteAccessibleInterface(id);
}

} // namespace

void CElementAccessible::SetMaker(Maker maker) {
    TheMaker() = std::move(maker);
    CScreen::SetEndListener(&ForgetElement);
}

quint64 CElementAccessible::EndCount() {
    return endCount;
}

CElementAccessible* CElementAccessible::Of(CScreen& element) {
    auto& ids = Ids();
    if (const auto found = ids.find(&element); found != ids.end())
        return static_cast<CElementAccessible*>(QAccessible::accessibleInterface(found->second));
    CElementAccessible* made = TheMaker() ? TheMaker()(element) : nullptr;
    ids[&element] = made ? QAccessible::registerAccessibleInterface(made) : 0;
    return made;
}

std::vector<CScreen*> CElementAccessible::ShownBelow(const CScreen& root) {
    struct Placed {
        CScreen* element;
        QPoint at;
    };
    std::vector<Placed> placed;
    root.AnyInTree([&](const CScreen& each) {
        if (&each == &root)
            return false;
        // Below the nearest object only: a product's parts are the product's.
        for (CScreen* above = each.GetParent(); above && above != &root;
             above = above->GetParent()) {
            if (Of(*above))
                return false;
        }
        // The walk only reads the page; the elements found are the page's own.
        auto* element = const_cast<CScreen*>(&each);
        if (Of(*element))
            placed.push_back({element, element->GetAbsoluteOffset()});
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

void CElementAccessible::Announce(QAccessibleEvent& event) {
    if (TheListener())
        TheListener()(event);
    QAccessible::updateAccessibility(&event);
}

void CElementAccessible::SetListener(std::function<void(QAccessibleEvent&)> listener) {
    TheListener() = std::move(listener);
}

void CElementAccessible::AnnounceFocus(CScreen& element) {
    if (CElementAccessible* object = Of(element)) {
        QAccessibleEvent event(object, QAccessible::Focus);
        Announce(event);
    }
}

IPageView* CElementAccessible::View() const {
    return element_.GetView();
}

bool CElementAccessible::isValid() const {
    IPageView* view = View();
    return view && view->GetWindow();
}

QWindow* CElementAccessible::window() const {
    IPageView* view = View();
    QWidget* widget = view ? view->GetWindow() : nullptr;
    return widget ? widget->window()->windowHandle() : nullptr;
}

QAccessibleInterface* CElementAccessible::parent() const {
    for (CScreen* above = element_.GetParent(); above; above = above->GetParent()) {
        if (CElementAccessible* object = Of(*above))
            return object;
    }
    IPageView* view = View();
    return view ? QAccessible::queryAccessibleInterface(view->GetWindow()) : nullptr;
}

QAccessibleInterface* CElementAccessible::child(int index) const {
    const std::vector<CScreen*> children = Children();
    if (index < 0 || index >= static_cast<int>(children.size()))
        return nullptr;
    return Of(*children[static_cast<std::size_t>(index)]);
}

int CElementAccessible::childCount() const {
    return static_cast<int>(Children().size());
}

int CElementAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const std::vector<CScreen*> children = Children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (Of(*children[i]) == child)
            return static_cast<int>(i);
    }
    return -1;
}

QAccessibleInterface* CElementAccessible::childAt(int x, int y) const {
    for (CScreen* each : Children()) {
        CElementAccessible* object = Of(*each);
        if (object && object->rect().contains(x, y))
            return object;
    }
    return nullptr;
}

QString CElementAccessible::text(QAccessible::Text kind) const {
    switch (kind) {
    case QAccessible::Name:
        return Name();
    case QAccessible::Description:
        return Description();
    default:
        return {};
    }
}

QRect CElementAccessible::rect() const {
    IPageView* view = View();
    QWidget* shown = view ? view->GetEditorParent() : nullptr;
    if (!shown)
        return {};
    const QPoint at = element_.GetAbsoluteOffset() - view->GetScrollPosition();
    return QRect(shown->mapToGlobal(at), element_.GetSize());
}

QAccessible::State CElementAccessible::state() const {
    QAccessible::State state;
    IPageView* view = View();
    if (!view) {
        state.invisible = true;
        return state;
    }
    state.focusable = CFocusChain::IsFocusable(element_);
    state.focused = view->GetFocusedElement() == &element_;
    if (QWidget* shown = view->GetEditorParent()) {
        const QRect area(shown->mapToGlobal(QPoint()), shown->size());
        state.offscreen = !area.intersects(rect());
    }
    return state;
}
