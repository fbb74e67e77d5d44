#include "model/ColourText.h"

#include <algorithm>
#include <cstdio>

namespace {

int DigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    return static_cast<unsigned char>(c) - 87;
}

// A missing digit (a value shorter than six characters) reads as 0.
int Channel(const std::string& text, std::size_t first) {
    const auto digit = [&](std::size_t i) {
        return i < text.size() ? DigitValue(text[i]) : 0;
    };
    return digit(first) * 16 + digit(first + 1);
}

} // namespace

platform::ColourRef ParseColourText(const std::string& text) {
    return platform::MakeRGB(Channel(text, 0), Channel(text, 2), Channel(text, 4));
}

std::string FormatColourText(platform::ColourRef colour) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%06x", static_cast<unsigned>(colour & 0xffffff));
    std::string text(hex);
    // The value reads blue, green, red; the file wants red first.
    std::swap(text[0], text[4]);
    std::swap(text[1], text[5]);
    return text;
}
