#include "publish/PageMerge.h"

#include "elements/ImageScreen.h"
#include "elements/NavBarElementScreen.h"
#include "elements/NavBarScreen.h"
#include "elements/TextScreen.h"
#include "model/CellScreen.h"
#include "model/LayoutScreen.h"
#include "model/PageScreen.h"
#include "model/TableScreen.h"
#include "shop/BasketScreen.h"
#include "shop/CatalogueScreen.h"
#include "shop/ProductScreen.h"

#include <algorithm>
#include <typeinfo>

namespace {

template <typename T> bool IsA(const CScreen& element) {
    return dynamic_cast<const T*>(&element) != nullptr;
}

// Whether candidate is of element's class or of a class derived from it.
bool IsOfClassOf(const CScreen& element, const CScreen& candidate) {
    if (IsA<CBasketScreen>(element))
        return IsA<CBasketScreen>(candidate);
    if (IsA<CImageScreen>(element))
        return IsA<CImageScreen>(candidate);
    if (IsA<CTextScreen>(element))
        return IsA<CTextScreen>(candidate);
    if (IsA<CNavBarElementScreen>(element))
        return IsA<CNavBarElementScreen>(candidate);
    if (IsA<CNavBarScreen>(element))
        return IsA<CNavBarScreen>(candidate);
    if (IsA<CCatalogueScreen>(element))
        return IsA<CCatalogueScreen>(candidate);
    if (IsA<CLayoutScreen>(element))
        return IsA<CLayoutScreen>(candidate);
    if (IsA<CProductScreen>(element))
        return IsA<CProductScreen>(candidate);
    if (IsA<CTableScreen>(element))
        return IsA<CTableScreen>(candidate);
    if (IsA<CCellScreen>(element))
        return IsA<CCellScreen>(candidate);
    if (IsA<CPageScreen>(element))
        return IsA<CPageScreen>(candidate);
    return typeid(element) == typeid(candidate);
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
    const auto resolved = resolved_.find(&element);
    if (resolved != resolved_.end())
        return resolved->second;
    return Merged{element.GetAttributes(), TextOf(element), false};
}

std::string CPageMerge::NameOf(CScreen& element) {
    return Current(element).attributes["NAME"];
}

CScreen* CPageMerge::Find(CScreen& element, const std::string& name) {
    if (IsConsumed(element))
        return nullptr;
    auto* container = dynamic_cast<CContainerScreen*>(&element);
    std::vector<CScreen*> children;
    if (container)
        children = container->GetChildren().NewestFirst();
    if (IsA<CTableScreen>(element)) {
        // An initialised table holds its cells in its grid, searched column by
        // column before the table itself.
        std::vector<CCellScreen*> cells;
        for (CScreen* child : children) {
            if (auto* cell = dynamic_cast<CCellScreen*>(child))
                cells.push_back(cell);
        }
        std::stable_sort(cells.begin(), cells.end(), [](CCellScreen* a, CCellScreen* b) {
            return std::make_pair(a->GetColumn(), a->GetRow()) <
                   std::make_pair(b->GetColumn(), b->GetRow());
        });
        for (CCellScreen* cell : cells) {
            if (CScreen* found = Find(*cell, name))
                return found;
        }
        children.erase(std::remove_if(children.begin(), children.end(),
                                      [](CScreen* child) { return IsA<CCellScreen>(*child); }),
                       children.end());
    }
    if (NameOf(element) == name)
        return &element;
    for (CScreen* child : children) {
        if (CScreen* found = Find(*child, name))
            return found;
    }
    return nullptr;
}

CPageMerge::Merged CPageMerge::Resolve(CScreen& element) {
    Merged merged = Current(element);
    const std::string source = merged.attributes["DATASOURCE"];
    if (source.empty())
        return merged;
    CScreen* partner = Find(root_, source);
    if (partner && (IsAncestorOf(*partner, element) || !IsOfClassOf(element, *partner)))
        partner = nullptr;
    if (partner == &element)
        return merged;
    if (partner) {
        const Merged taken = Current(*partner);
        for (const auto& [key, value] : taken.attributes) {
            std::string& own = merged.attributes[key];
            if (own.empty())
                own = value;
        }
        merged.text += taken.text;
        merged.fromData = true;
        consumed_.insert(partner);
    } else if (merged.attributes["NAME"] != source) {
        merged.attributes["NAME"] = source;
        if (IsA<CTextScreen>(element))
            merged.text = merged.attributes["DEFAULTTEXT"];
    }
    resolved_[&element] = merged;
    return merged;
}
