#pragma once

#include <map>
#include <string>

// An element's XML attributes: upper-case name to value, ordered by name.
using AttributeMap = std::map<std::string, std::string>;
