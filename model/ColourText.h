#pragma once

#include "platform/ColourRef.h"

#include <string>

// Colours in page files: six hex digits, red, green, blue. Digits are read
// the old way: "0" to "9" are 0 to 9, any other character counts as its
// character code minus 87, so only lower-case a to f mean 10 to 15.
platform::ColourRef ParseColourText(const std::string& text);
std::string FormatColourText(platform::ColourRef colour);
