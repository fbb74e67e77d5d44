/*
 * Finds a tag's creator, or null, in one table built on first use.
 */
#include "model/CreatorTable.h"

const Creator* CCreatorTable::Find(std::string_view tag) const {
    const auto found = creators_.find(tag);
    return found == creators_.end() ? nullptr : &found->second;
}

CCreatorTable& CreatorTable() {
    static CCreatorTable table;
    return table;
}
