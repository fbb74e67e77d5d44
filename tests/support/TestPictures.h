#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>
#include <QString>

// Real picture files for tests, made on the spot.
namespace testpictures {

// A JPEG of one colour.
bool WriteJpeg(const QString& path, QSize size, QColor colour = QColor(0x2b, 0x57, 0x97));
// A two-colour GIF (Qt reads GIF but cannot write it): left half dark, right
// half light, so that drawing can be checked.
bool WriteGif(const QString& path, QSize size);
// A GIF whose header claims the given size, with no picture data behind it.
bool WriteGifHeader(const QString& path, QSize claimed);
bool WriteBytes(const QString& path, const QByteArray& bytes);
// The whole file; empty when it cannot be read.
QByteArray ReadBytes(const QString& path);

} // namespace testpictures
