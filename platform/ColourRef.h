#pragma once

#include <QColor>
#include <cstdint>

namespace platform {

// A 24-bit colour with red in the low byte, green in the second and blue in
// the third, as the site files and the colour rules expect.
using ColourRef = std::uint32_t;

constexpr ColourRef MakeRGB(int red, int green, int blue) {
    return static_cast<ColourRef>(red & 0xff) | (static_cast<ColourRef>(green & 0xff) << 8) |
           (static_cast<ColourRef>(blue & 0xff) << 16);
}
constexpr int RedOf(ColourRef colour) {
    return static_cast<int>(colour & 0xff);
}
constexpr int GreenOf(ColourRef colour) {
    return static_cast<int>((colour >> 8) & 0xff);
}
constexpr int BlueOf(ColourRef colour) {
    return static_cast<int>((colour >> 16) & 0xff);
}

QColor ToQColor(ColourRef colour);
ColourRef FromQColor(const QColor& colour);
// As a stylesheet's color-mix(in srgb, a percentOfA%, b) mixes them: the
// published page's soft, line and muted colours come from its own two.
QColor Mixed(const QColor& a, const QColor& b, int percentOfA);

enum class SystemColour { WindowBackground, WindowText, GrayText };

// The desktop's colour for a role, from the application palette.
ColourRef GetSystemColour(SystemColour role);

} // namespace platform
