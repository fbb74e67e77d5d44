/*
 * Decodes a picture only after its content type and claimed size have passed. Both ReadPicture
 * overloads set up a QImageReader and leave the work to Read. Success gives premultiplied 32-bit
 * pixels whatever the file held.
 */
#include "platform/PictureFile.h"

#include <QImageReader>

namespace platform {
namespace {

constexpr int kLargestSide = 8000;

bool IsPictureFormat(const QByteArray& format) {
    return format == "gif" || format == "jpeg" || format == "png";
}

std::optional<QImage> Read(QImageReader& reader, QString* error, QByteArray* format) {
    // Set before canRead, so that a PNG named "photo.jpg" is judged by its bytes.
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(kMostPictureMegabytes);
    const auto fail = [&](const QString& reason) -> std::optional<QImage> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    if (!reader.canRead())
        return fail(reader.errorString());
    if (!IsPictureFormat(reader.format()))
        return fail("not a GIF, JPEG or PNG picture: " + QString::fromLatin1(reader.format()));
    const QSize size = reader.size();
    // A side of exactly 8000 passes, and so does a size the reader cannot tell beforehand. The
    // allocation limit still holds: 8000 by 8000 at 4 bytes a pixel is about 244 megabytes, so
    // decoding fails.
    if (size.isValid() && (size.width() > kLargestSide || size.height() > kLargestSide))
        return fail(
            QString("the picture claims %1 by %2 pixels").arg(size.width()).arg(size.height()));
    if (format)
        *format = reader.format();
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return fail(reader.errorString());
    // The reader takes a name like "logo@2x.png" for a picture made for finer
    // screens; on a page every picture is shown at its own pixels.
    image.setDevicePixelRatio(1);
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

std::optional<QImage> ReadPicture(const QString& path, QString* error) {
    QImageReader reader(path);
    return Read(reader, error, nullptr);
}

std::optional<QImage> ReadPicture(QIODevice& device, QString* error, QByteArray* format,
                                  bool upright) {
    QImageReader reader(&device);
    reader.setAutoTransform(upright);
    return Read(reader, error, format);
}

} // namespace platform
