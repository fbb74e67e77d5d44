#pragma once

#include <QPixmap>
#include <QString>

namespace platform {

// One of the program's own pictures (":/bitmaps/name.png"), made for drawing
// at the given device pixel ratio: on a screen of more than one device pixel
// to a logical pixel it comes from "name@2x.png" where there is one, brought
// to the ratio's own pixels, so that it stays sharp. Its size on the page is
// its deviceIndependentSize(). Null when there is no such picture.
QPixmap ResourcePicture(const QString& path, qreal ratio);

} // namespace platform
