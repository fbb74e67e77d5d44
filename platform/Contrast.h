#pragma once

#include "platform/ColourRef.h"

#include <QString>

namespace platform {

// How readable one colour is on another, as the web's accessibility
// guidelines measure it: 1 (the same colour) to 21 (black on white).
double RelativeLuminance(ColourRef colour);
double ContrastRatio(ColourRef a, ColourRef b);

// The least contrast at which text of a usual size is readable.
inline constexpr double kReadableContrast = 4.5;

inline bool IsReadable(ColourRef colour, ColourRef background) {
    return ContrastRatio(colour, background) >= kReadableContrast;
}

// The readable colour nearest to the one chosen: the colour itself when it
// is readable on the background, else the same hue made darker or lighter,
// whichever gets there with the smaller change.
ColourRef NearestReadableColour(ColourRef colour, ColourRef background);

// A ratio as it is shown, cut (never rounded up) to one decimal, so that a
// ratio shown as "4.5" is never one that fails: "7.2".
QString ContrastText(double ratio);

} // namespace platform
