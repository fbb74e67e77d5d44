#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

class QIODevice;

namespace platform {

// Far beyond any picture for a web page, far below what would exhaust memory.
constexpr int kMostPictureMegabytes = 64;

// Decodes a GIF, JPEG or PNG file. A file that is none of these, is damaged,
// or claims a size beyond what a page can show gives nothing, with the
// reason in error; it never takes unbounded memory.
std::optional<QImage> ReadPicture(const QString& path, QString* error);

// The same from a device. format, when given, receives "gif", "jpeg" or
// "png"; upright turns a photo as its camera says it was held.
std::optional<QImage> ReadPicture(QIODevice& device, QString* error, QByteArray* format,
                                  bool upright);

} // namespace platform
