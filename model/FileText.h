#pragma once

#include <string>

// Site files end every line in CR LF, so that they are the same bytes on
// every platform; text is generated with "\n" alone.
std::string WithCrLfLineEnds(const std::string& text);
