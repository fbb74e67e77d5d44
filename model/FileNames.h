#pragma once

#include <string>

// Names read from site files that become file names (page NAMEs, index file
// lines, layout sheets) must name a file of the folder they belong to: no
// separator, no "." or "..", not empty.
bool IsPlainFileName(const std::string& name);
