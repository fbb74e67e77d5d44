#pragma once

#include "model/Attributes.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class CCellScreen;
class CScreen;

// The layout sheet's placeholders of a loaded page, paired with their data
// partners the way the elements' own initialisation pairs them, without
// initialising anything: the loaded tree stays as it is, and what the merge
// would make of each placeholder is kept here.
class CPageMerge {
public:
    struct Merged {
        AttributeMap attributes;
        std::string text;      // a text's content as loaded, not yet decoded
        bool fromData = false; // a placeholder that found its data partner
    };

    explicit CPageMerge(CScreen& root) : root_(root) {}

    // Call in document order, containers before their children, as the
    // initialisation visits them: a partner consumed here is no longer
    // found by later placeholders.
    Merged Resolve(CScreen& element);
    // A data-sheet element that a placeholder took its content from.
    bool IsConsumed(const CScreen& element) const { return consumed_.count(&element) > 0; }

    enum class CellOrder { ByColumn, ByRow };
    // The cells of a table as loaded (still in its child list), sorted by
    // their places in the grid.
    static std::vector<CCellScreen*> LoadedCells(CScreen& table, CellOrder order);

private:
    // The page's search by NAME: each container before its children, the
    // children newest first, a table's cells column by column first.
    CScreen* Find(CScreen& element, const std::string& name);
    const std::string& NameOf(const CScreen& element) const;
    // The element's values as the merge left them so far.
    Merged Current(CScreen& element);

    CScreen& root_;
    std::set<const CScreen*> consumed_;
    std::map<const CScreen*, Merged> resolved_; // what the merge made of each element so far
};
