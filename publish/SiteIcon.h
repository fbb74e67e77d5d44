#pragma once

#include <QByteArray>
#include <QImage>

// favicon.ico: the icon browsers show in tabs and bookmarks, 16, 32 and 48
// pixels square, each a PNG inside the icon file. A wide picture (a banner)
// gives its left end, a square as high as it is, where a logo usually
// stands; a taller one its top. Empty when the picture cannot be encoded.
namespace publish {

QByteArray SiteIcon(const QImage& picture);

} // namespace publish
