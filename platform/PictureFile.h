#pragma once

#include <QImage>
#include <QString>
#include <optional>

namespace platform {

// Decodes a GIF, JPEG or PNG file. A file that is none of these, is damaged,
// or claims a size beyond what a page can show gives nothing, with the
// reason in error; it never takes unbounded memory.
std::optional<QImage> ReadPicture(const QString& path, QString* error);

} // namespace platform
