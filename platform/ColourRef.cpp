/*
 * Converts between packed colours and QColor, dropping any alpha on the way, and looks up system
 * colours in the application's current palette.
 */
#include "platform/ColourRef.h"

#include <QGuiApplication>
#include <QPalette>

namespace platform {

QColor ToQColor(ColourRef colour) {
    return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

QColor Mixed(const QColor& a, const QColor& b, int percentOfA) {
    const auto mix = [percentOfA](int from, int to) {
        // Adding 50 before dividing rounds to the nearest: 255 and 0 at 50 percent give 12800 /
        // 100, so 128. percentOfA must stay within 0 to 100 to keep the result in range.
        return (from * percentOfA + to * (100 - percentOfA) + 50) / 100;
    };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

ColourRef FromQColor(const QColor& colour) {
    return MakeRGB(colour.red(), colour.green(), colour.blue());
}

ColourRef GetSystemColour(SystemColour role) {
    const QPalette palette = QGuiApplication::palette();
    switch (role) {
    case SystemColour::WindowBackground:
        return FromQColor(palette.color(QPalette::Active, QPalette::Base));
    case SystemColour::WindowText:
        return FromQColor(palette.color(QPalette::Active, QPalette::WindowText));
    case SystemColour::GrayText:
        return FromQColor(palette.color(QPalette::Disabled, QPalette::Text));
    }
    return MakeRGB(0, 0, 0);
}

} // namespace platform
