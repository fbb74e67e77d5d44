/*
 * Works out what each placeholder would hold after taking over its data partner, without touching
 * the loaded elements. Resolve looks up the partner by name from the root, joins both sets of
 * values and records the result. Later searches and merges see those records through NameOf and
 * Current, and pass over consumed partners, so the order of Resolve calls decides which partner
 * each placeholder gets.
 */
#include "publish/PageMerge.h"

#include "elements/ImageScreen.h"
#include "elements/TextScreen.h"
#include "model/CellScreen.h"
#include "model/LayoutScreen.h"
#include "model/TableScreen.h"

#include <algorithm>
#include <typeinfo>

namespace {

template <typename T> bool IsA(const CScreen& element) {
    return dynamic_cast<const T*>(&element) != nullptr;
}

// Whether candidate is of element's class or of a class derived from it.
// Only pictures, layouts and tables have derived classes (the basket, the
// catalogue and the product).
bool IsOfClassOf(const CScreen& element, const CScreen& candidate) {
    // The typeid comparison is exact: an element of a derived class skips these three cases and
    // matches only its own class.
    const std::type_info& type = typeid(element);
    if (type == typeid(CImageScreen))
        return IsA<CImageScreen>(candidate);
    if (type == typeid(CLayoutScreen))
        return IsA<CLayoutScreen>(candidate);
    if (type == typeid(CTableScreen))
        return IsA<CTableScreen>(candidate);
    return type == typeid(candidate);
}

bool IsAncestorOf(const CScreen& candidate, const CScreen& element) {
    for (const CScreen* up = element.GetParent(); up; up = up->GetParent()) {
        if (up == &candidate)
            return true;
    }
    return false;
}

std::string TextOf(const CScreen& element) {
    return element.GetTextContent().value_or("");
}

} // namespace

CPageMerge::Merged CPageMerge::Current(CScreen& element) {
    // An element merged before is taken with its merged values, so a partner that was itself a
    // placeholder passes on what it had gathered.
    const auto resolved = resolved_.find(&element);
    if (resolved != resolved_.end())
        return resolved->second;
    return Merged{element.GetAttributes(), TextOf(element), false};
}

// A placeholder renamed by Resolve is found under its new name, no longer under the loaded one.
const std::string& CPageMerge::NameOf(const CScreen& element) const {
    static const std::string kNone;
    const auto resolved = resolved_.find(&element);
    const AttributeMap& attributes =
        resolved == resolved_.end() ? element.GetAttributes() : resolved->second.attributes;
    const auto name = attributes.find("NAME");
    return name == attributes.end() ? kNone : name->second;
}

std::vector<CCellScreen*> CPageMerge::LoadedCells(CScreen& table, CellOrder order) {
    std::vector<CCellScreen*> cells;
    if (auto* container = dynamic_cast<CContainerScreen*>(&table)) {
        for (CScreen* child : container->GetChildren().DocumentOrder()) {
            if (auto* cell = dynamic_cast<CCellScreen*>(child))
                cells.push_back(cell);
        }
    }
    const auto place = [order](const CCellScreen* cell) {
        return order == CellOrder::ByColumn ? std::make_pair(cell->GetColumn(), cell->GetRow())
                                            : std::make_pair(cell->GetRow(), cell->GetColumn());
    };
    // Stable, so cells with the same place keep their document order.
    std::stable_sort(cells.begin(), cells.end(),
                     [&](CCellScreen* a, CCellScreen* b) { return place(a) < place(b); });
    return cells;
}

CScreen* CPageMerge::Find(CScreen& element, const std::string& name) {
    // A consumed element hides its whole subtree as well, since the search turns back before its
    // children.
    if (IsConsumed(element))
        return nullptr;
    const bool table = IsA<CTableScreen>(element);
    if (table) {
        // An initialised table holds its cells in its grid, searched column by
        // column before the table itself.
        for (CCellScreen* cell : LoadedCells(element, CellOrder::ByColumn)) {
            if (CScreen* found = Find(*cell, name))
                return found;
        }
    }
    if (NameOf(element) == name)
        return &element;
    auto* container = dynamic_cast<CContainerScreen*>(&element);
    if (!container)
        return nullptr;
    CScreen* found = nullptr;
    container->GetChildren().FindNewest([&](CScreen* child) {
        if (table && IsA<CCellScreen>(*child))
            return false; // searched above
        found = Find(*child, name);
        return found != nullptr;
    });
    return found;
}

CPageMerge::Merged CPageMerge::Resolve(CScreen& element) {
    Merged merged = Current(element);
    const std::string source = merged.attributes["DATASOURCE"];
    if (source.empty())
        return merged;
    CScreen* partner = Find(root_, source);
    // A partner that contains the placeholder, or is of another class, counts as not found; the
    // search is not repeated for another element of that name.
    if (partner && (IsAncestorOf(*partner, element) || !IsOfClassOf(element, *partner)))
        partner = nullptr;
    // The name led back to the placeholder itself: there is nothing to merge, and it must not be
    // consumed.
    if (partner == &element)
        return merged;
    if (partner) {
        const Merged taken = Current(*partner);
        // Only empty values are filled: an own "100" stays against the partner's "200", while an
        // own "" becomes "200". The text below is appended instead, own text first.
        for (const auto& [key, value] : taken.attributes) {
            std::string& own = merged.attributes[key];
            if (own.empty())
                own = value;
        }
        merged.text += taken.text;
        merged.fromData = true;
        consumed_.insert(partner);
    } else if (merged.attributes["NAME"] != source) {
        // Without a partner the placeholder takes the source as its name, so a later placeholder
        // with the same source can find this one.
        merged.attributes["NAME"] = source;
        if (IsA<CTextScreen>(element))
            merged.text = merged.attributes["DEFAULTTEXT"];
    }
    // Recorded only now, after the search, which therefore still saw the element's earlier name.
    resolved_[&element] = merged;
    return merged;
}
