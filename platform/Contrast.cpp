#include "platform/Contrast.h"

#include <QString>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

double Linear(int channel) {
    const double value = channel / 255.0;
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

ColourRef WithLightness(const QColor& hsl, double lightness) {
    return FromQColor(QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), lightness));
}

// The lightness nearest to the colour's own, between it and the end given
// (0 or 1), at which the colour is readable; the search keeps an end that
// passes, so the answer passes after rounding to whole channels too.
double ReadableLightness(const QColor& hsl, double end, ColourRef background) {
    double failing = hsl.lightnessF();
    double passing = end;
    for (int step = 0; step < 24; ++step) {
        const double middle = (failing + passing) / 2;
        (IsReadable(WithLightness(hsl, middle), background) ? passing : failing) = middle;
    }
    return passing;
}

} // namespace

double RelativeLuminance(ColourRef colour) {
    return 0.2126 * Linear(RedOf(colour)) + 0.7152 * Linear(GreenOf(colour)) +
           0.0722 * Linear(BlueOf(colour));
}

double ContrastRatio(ColourRef a, ColourRef b) {
    const double first = RelativeLuminance(a);
    const double second = RelativeLuminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

ColourRef NearestReadableColour(ColourRef colour, ColourRef background) {
    if (IsReadable(colour, background))
        return colour;
    const QColor hsl = ToQColor(colour).toHsl();
    // Black or white is readable on any background; at least one of them.
    const bool darker = IsReadable(MakeRGB(0, 0, 0), background);
    const bool lighter = IsReadable(MakeRGB(255, 255, 255), background);
    const double own = hsl.lightnessF();
    const double dark = darker ? ReadableLightness(hsl, 0.0, background) : -1.0;
    const double light = lighter ? ReadableLightness(hsl, 1.0, background) : -1.0;
    if (!lighter || (darker && own - dark <= light - own))
        return WithLightness(hsl, dark);
    return WithLightness(hsl, light);
}

QString ContrastText(double ratio) {
    return QString::number(std::floor(ratio * 10) / 10, 'f', 1);
}

} // namespace platform
