#pragma once

#include "model/Attributes.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

class CScreen;

// Makes the element for a tag from the tag's attributes: a new element, or,
// for a shared static element, the one already registered.
using Creator = std::function<CScreen*(const AttributeMap& attributes)>;

// Which element class each tag of the page files becomes (exact case).
class CCreatorTable {
public:
    void Register(const std::string& tag, Creator creator) { creators_[tag] = std::move(creator); }
    const Creator* Find(std::string_view tag) const;
    bool IsEmpty() const { return creators_.empty(); }

private:
    std::map<std::string, Creator, std::less<>> creators_;
};

// The program's one table, filled at start-up.
CCreatorTable& CreatorTable();
