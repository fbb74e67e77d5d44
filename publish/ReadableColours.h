#pragma once

#include "publish/SiteContent.h"

#include <string>

namespace publish {

// The heading of the warning about pages whose text or links are hard to
// read on their background; a line follows for each set of pages with the
// same colours, after two spaces: "  home, about_us: links 1.8:1".
inline constexpr char kHardToReadColours[] =
    "these pages have colours that are hard to read, under 4.5:1:";

// The warning, heading and lines; "" when every page reads well.
std::string HardToReadColours(const Site& site);

} // namespace publish
