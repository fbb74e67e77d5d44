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

// The ids of the objects made, by element and view; 0 for an element
// without one, so that it is asked only once.
using ViewIds = std::vector<std::pair<const IPageView*, QAccessible::Id>>;
std::unordered_map<const CScreen*, ViewIds>& Ids() {
    static std::unordered_map<const CScreen*, ViewIds> ids;
    return ids;
}

quint64 endCount = 0;

void ForgetElement(const CScreen* ending) {
    ++endCount;
    auto& ids = Ids();
    const auto found = ids.find(ending);
    if (found == ids.end())
        return;
    const ViewIds gone = std::move(found->second);
    ids.erase(found);
    for (const auto& [view, id] : gone) {
        if (id)
            QAccessible::deleteAccessibleInterface(id);
    }
}

} // namespace

void CElementAccessible::SetMaker(Maker maker) {
    TheMaker() = std::move(maker);
    CScreen::SetEndListener(&ForgetElement);
}

quint64 CElementAccessible::EndCount() {
    return endCount;
}

CElementAccessible* CElementAccessible::Of(CScreen& element, IPageView& view) {
    ViewIds& ids = Ids()[&element];
    for (const auto& [each, id] : ids) {
        if (each == &view)
            return static_cast<CElementAccessible*>(QAccessible::accessibleInterface(id));
    }
    CElementAccessible* made = TheMaker() ? TheMaker()(element, view) : nullptr;
    ids.emplace_back(&view, made ? QAccessible::registerAccessibleInterface(made) : 0);
    return made;
}

CElementAccessible* CElementAccessible::Of(CScreen& element) {
    IPageView* view = element.GetView();
    return view ? Of(element, *view) : nullptr;
}

void CElementAccessible::ForgetView(const IPageView& view) {
    for (auto& [element, ids] : Ids()) {
        const auto gone = std::remove_if(ids.begin(), ids.end(), [&](const auto& each) {
            if (each.first != &view)
                return false;
            if (each.second)
                QAccessible::deleteAccessibleInterface(each.second);
            return true;
        });
        ids.erase(gone, ids.end());
    }
}

std::vector<CScreen*> CElementAccessible::ShownBelow(const CScreen& root, IPageView& view) {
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
            if (CElementAccessible* object = Of(*above, view); object && object->HoldsOthers())
                return false;
        }
        // The walk only reads the page; the elements found are the page's own.
        auto* element = const_cast<CScreen*>(&each);
        if (Of(*element, view))
            placed.push_back({element, CFocusChain::Area(*element).topLeft()});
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

void CElementAccessible::AnnounceFocus(CScreen& element, IPageView& view) {
    if (CElementAccessible* object = Of(element, view)) {
        QAccessibleEvent event(object, QAccessible::Focus);
        Announce(event);
    }
}

bool CElementAccessible::isValid() const {
    // A product taken off its page (deleted, to come back with Undo) has none.
    return element_.GetView() != nullptr;
}

QWindow* CElementAccessible::window() const {
    QWidget* widget = view_.GetWindow();
    return widget ? widget->window()->windowHandle() : nullptr;
}

QAccessibleInterface* CElementAccessible::parent() const {
    for (CScreen* above = element_.GetParent(); above; above = above->GetParent()) {
        if (CElementAccessible* object = Of(*above, view_); object && object->HoldsOthers())
            return object;
    }
    return QAccessible::queryAccessibleInterface(view_.GetWindow());
}

QAccessibleInterface* CElementAccessible::child(int index) const {
    const std::vector<CScreen*> children = Children();
    if (index < 0 || index >= static_cast<int>(children.size()))
        return nullptr;
    return Of(*children[static_cast<std::size_t>(index)], view_);
}

int CElementAccessible::childCount() const {
    return static_cast<int>(Children().size());
}

int CElementAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const std::vector<CScreen*> children = Children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (Of(*children[i], view_) == child)
            return static_cast<int>(i);
    }
    return -1;
}

QAccessibleInterface* CElementAccessible::childAt(int x, int y) const {
    for (CScreen* each : Children()) {
        CElementAccessible* object = Of(*each, view_);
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
    QWidget* shown = view_.GetEditorParent();
    if (!shown || !isValid())
        return {};
    const QRect area = CFocusChain::Area(element_).translated(-view_.GetScrollPosition());
    return QRect(shown->mapToGlobal(area.topLeft()), area.size());
}

QAccessible::State CElementAccessible::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invisible = true;
        return state;
    }
    state.focusable = CFocusChain::IsFocusable(element_);
    state.focused = view_.GetFocusedElement() == &element_;
    if (QWidget* shown = view_.GetEditorParent()) {
        const QRect area(shown->mapToGlobal(QPoint()), shown->size());
        state.offscreen = !area.intersects(rect());
    }
    return state;
}
