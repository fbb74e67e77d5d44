#pragma once

#include <QByteArray>
#include <optional>

namespace publish {

// The picture's bytes without what the camera or an editor wrote about it
// (EXIF with its GPS position, XMP, IPTC, comments, text chunks, thumbnails),
// everything needed to show it kept byte for byte: JFIF, ICC profiles and
// Adobe colour transforms in a JPEG, looping and frames in a GIF, the
// decoding chunks of a PNG. A JPEG turned by its EXIF orientation keeps that
// orientation alone. Data after the picture's end marker is dropped. Nothing
// when the bytes cannot be taken apart safely; format is "gif", "jpeg" or
// "png".
std::optional<QByteArray> WithoutMetadata(const QByteArray& bytes, const QByteArray& format);

} // namespace publish
