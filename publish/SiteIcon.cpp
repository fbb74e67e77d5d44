/*
 * Builds an icon file in memory from the top left square of a picture. The directory and the
 * encoded images grow side by side in one pass over the sizes and are joined at the end, so each
 * entry's offset has to be worked out before the images have their final place. If one size fails
 * to encode, the result is empty rather than an icon with entries missing.
 */
#include "publish/SiteIcon.h"

#include <QBuffer>
#include <QImageWriter>
#include <QtEndian>

namespace publish {
namespace {

constexpr int kSizes[] = {16, 32, 48};

// Icon files are little-endian, so the value is swapped where the machine is not.
void Append16(QByteArray& bytes, quint16 value) {
    const quint16 little = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char*>(&little), sizeof little);
}

void Append32(QByteArray& bytes, quint32 value) {
    const quint32 little = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char*>(&little), sizeof little);
}

QByteArray Png(const QImage& image) {
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    QImageWriter writer(&encoded, "png");
    return writer.write(image) ? encoded.data() : QByteArray();
}

} // namespace

QByteArray SiteIcon(const QImage& picture) {
    if (picture.isNull())
        return {};
    const int side = std::min(picture.width(), picture.height());
    const QImage square = picture.copy(0, 0, side, side).convertToFormat(QImage::Format_ARGB32);
    QByteArray directory;
    QByteArray images;
    constexpr int kCount = sizeof kSizes / sizeof kSizes[0];
    // The file's header, then one 16-byte entry an image, then the images.
    Append16(directory, 0);
    Append16(directory, 1); // an icon
    Append16(directory, kCount);
    // The first image follows the 6-byte header and three entries, at byte 54; each further one
    // starts where the one before it ends.
    int offset = 6 + 16 * kCount;
    for (const int size : kSizes) {
        const QImage scaled =
            square.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // The pixels alone, without the picture's text or colour profile.
        const QByteArray png =
            Png(QImage(scaled.constBits(), size, size, scaled.bytesPerLine(), scaled.format()));
        if (png.isEmpty())
            return {};
        // Width and height have one byte each here, so an added size must stay below 256.
        directory.append(char(size)).append(char(size));
        directory.append(char(0)).append(char(0)); // no palette, reserved
        Append16(directory, 1);                    // colour planes
        Append16(directory, 32);                   // bits a pixel
        Append32(directory, png.size());
        Append32(directory, offset);
        offset += png.size();
        images += png;
    }
    return directory + images;
}

} // namespace publish
