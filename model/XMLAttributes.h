#pragma once

#include "model/Attributes.h"

#include <string_view>
#include <utility>
#include <vector>

// One tag's attributes as the reader found them: views into the bytes being
// read, valid only during the callback that receives them. A name given
// twice keeps its last value, as in an AttributeMap. Kept flat and reused
// from tag to tag, since a tag has a handful at most.
class CXMLAttributes {
public:
    using Attribute = std::pair<std::string_view, std::string_view>;

    void Clear() { attributes_.clear(); }
    void Set(std::string_view name, std::string_view value);

    // In the order first written.
    std::vector<Attribute>::const_iterator begin() const { return attributes_.begin(); }
    std::vector<Attribute>::const_iterator end() const { return attributes_.end(); }

    // A copy that outlives the callback.
    AttributeMap ToMap() const;

private:
    std::vector<Attribute> attributes_;
};
