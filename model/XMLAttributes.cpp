/*
 * Collects a tag's attributes as views in a flat list and copies them into an owning map on
 * request.
 */
#include "model/XMLAttributes.h"

void CXMLAttributes::Set(std::string_view name, std::string_view value) {
    for (Attribute& attribute : attributes_) {
        if (attribute.first == name) {
            attribute.second = value;
            return;
        }
    }
    attributes_.emplace_back(name, value);
}

AttributeMap CXMLAttributes::ToMap() const {
    AttributeMap map;
    // Set keeps names unique, so no entry is lost here; the end hint saves searching when names
    // arrive sorted.
    for (const auto& [name, value] : attributes_)
        map.emplace_hint(map.end(), name, value);
    return map;
}
