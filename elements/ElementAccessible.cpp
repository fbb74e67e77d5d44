/*
 * Hands out the objects a screen reader sees for elements drawn by a page view, and looks after
 * their lifetime. Of finds an object by element and view, or has the maker build it on first
 * asking; Qt then owns it and only its id is kept here. An object goes when its element ends,
 * reported through the listener that SetMaker installs, or when its view is passed to ForgetView.
 * The tree is worked out afresh for each question: parent climbs to the nearest object above,
 * while the children come from ShownBelow, followed by the drawn parts.
 */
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
    // Counted before the lookup, so the end of an element that was never asked for an object
    // changes the count too.
    ++endCount;
    auto& ids = Ids();
    const auto found = ids.find(ending);
    if (found == ids.end())
        return;
    // The entry leaves the map before the objects are destroyed, so nothing their destructors run
    // can find an id that is on its way out.
    const ViewIds gone = std::move(found->second);
    ids.erase(found);
    for (const auto& [view, id] : gone) {
        if (id)
            QAccessible::deleteAccessibleInterface(id);
    }
}

} // namespace

// Must run before the first call of Of: without a maker Of records id 0 for the element, and that
// answer is kept for the view even once a maker is set.
void CElementAccessible::SetMaker(Maker maker) {
    TheMaker() = std::move(maker);
    CScreen::SetEndListener(&ForgetElement);
}

quint64 CElementAccessible::EndCount() {
    return endCount;
}

CElementAccessible* CElementAccessible::Of(CScreen& element, IPageView& view) {
    // The reference stays good even if the maker asks for other elements' objects, as an
    // unordered_map keeps its values in place when it grows.
    ViewIds& ids = Ids()[&element];
    for (const auto& [each, id] : ids) {
        // For a recorded id of 0 Qt finds no interface, so the answer is null again without asking
        // the maker.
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
        // The predicate also destroys the object of each pair it drops. Pairs of other views stay,
        // so a shared banner keeps its objects there.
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
        // Root itself is no child. Returning false here and below also keeps the walk going, as it
        // would stop at the first true.
        if (&each == &root)
            return false;
        // Below the nearest object only: a product's parts are the product's.
        for (CScreen* above = each.GetParent(); above && above != &root;
             above = above->GetParent()) {
            // For a click box in a cell of a product, the cell has no object but the product has,
            // so the box is left out here and listed when the product is asked.
            if (Of(*above, view))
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
    // Tops are compared first, then left edges: places (200,10), (5,40) and (5,10) come out as
    // (5,10), (200,10), (5,40). Only equal tops make a row; one unit of difference puts the higher
    // element first.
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
    // The listener hears the event first, whether or not a screen reader is running.
    if (TheListener())
        TheListener()(event);
    QAccessible::updateAccessibility(&event);
}

void CElementAccessible::SetListener(std::function<void(QAccessibleEvent&)> listener) {
    TheListener() = std::move(listener);
}

void CElementAccessible::AnnounceFocus(CScreen& element, IPageView& view) {
    if (CElementAccessible* object = Of(element, view)) {
        QAccessibleEvent event(object->FocusObject(), QAccessible::Focus);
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
        if (CElementAccessible* object = Of(*above, view_))
            return object;
    }
    return QAccessible::queryAccessibleInterface(view_.GetWindow());
}

// The one list behind child, childCount, indexOfChild and childAt, so that an index means the same
// in all of them. It is rebuilt on each call, and null parts are dropped so that they take up no
// index.
std::vector<QAccessibleInterface*> CElementAccessible::AllChildren() const {
    std::vector<QAccessibleInterface*> children;
    for (CScreen* each : Children())
        children.push_back(Of(*each, view_));
    for (QAccessibleInterface* part : Parts()) {
        if (part)
            children.push_back(part);
    }
    return children;
}

QAccessibleInterface* CElementAccessible::child(int index) const {
    const std::vector<QAccessibleInterface*> children = AllChildren();
    if (index < 0 || index >= static_cast<int>(children.size()))
        return nullptr;
    return children[static_cast<std::size_t>(index)];
}

int CElementAccessible::childCount() const {
    return static_cast<int>(AllChildren().size());
}

int CElementAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const std::vector<QAccessibleInterface*> children = AllChildren();
    const auto found = std::find(children.begin(), children.end(), child);
    return found == children.end() ? -1 : static_cast<int>(found - children.begin());
}

QAccessibleInterface* CElementAccessible::childAt(int x, int y) const {
    // Takes the first child that contains the point, so where two overlap an element wins over a
    // drawn part.
    for (QAccessibleInterface* each : AllChildren()) {
        if (each && each->rect().contains(x, y))
            return each;
    }
    return nullptr;
}

// Registering gives the part to Qt; the id noted here is what lets ForgetParts release it. The
// list is mutable because parts are made while answering const questions.
QAccessible::Id CElementAccessible::KeepPart(QAccessibleInterface* part) const {
    partIds_.push_back(QAccessible::registerAccessibleInterface(part));
    return partIds_.back();
}

void CElementAccessible::ForgetParts() const {
    // Qt may have let go of them already, on its way out.
    for (QAccessible::Id id : partIds_)
        QAccessible::deleteAccessibleInterface(id);
    partIds_.clear();
}

CElementAccessible::~CElementAccessible() {
    ForgetParts();
}

QRect CElementAccessible::rect() const {
    // A page not shown keeps a size: Qt's bridge offers a place on the
    // screen only for objects with one when first asked, and they stay so.
    // Its state says it is not shown.
    QWidget* shown = view_.GetEditorParent();
    if (!shown || !isValid())
        return {};
    // From page to screen: an element 900 down a page scrolled by 700 lies 200 below the top of
    // the view's widget, which is then mapped to the screen.
    const QRect area = CFocusChain::Area(element_).translated(-view_.GetScrollPosition());
    return QRect(shown->mapToGlobal(area.topLeft()), area.size());
}

QAccessible::State CElementAccessible::state() const {
    QAccessible::State state;
    // Without a page there is no place or focus to report, so only the invisible flag is set.
    if (!isValid()) {
        state.invisible = true;
        return state;
    }
    if (QWidget* shown = view_.GetEditorParent(); shown && !shown->isVisible())
        state.invisible = true;
    state.focusable = CFocusChain::IsFocusable(element_);
    state.focused = view_.GetFocusedElement() == &element_;
    state.offscreen = IsOffscreen(rect());
    return state;
}

// A place that is partly in the window counts as on screen; an empty one lies outside. Without a
// widget the answer is false.
bool CElementAccessible::IsOffscreen(const QRect& place) const {
    QWidget* shown = view_.GetEditorParent();
    return shown && (!shown->isVisible() ||
                     !QRect(shown->mapToGlobal(QPoint()), shown->size()).intersects(place));
}
