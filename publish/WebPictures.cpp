#include "publish/WebPictures.h"

#include "platform/PictureFile.h"
#include "publish/HtmlText.h"
#include "publish/OutputFile.h"
#include "publish/PictureMetadata.h"
#include "publish/PublishError.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <cmath>

namespace {

constexpr int kJpegQuality = 85;

int Proportional(int length, int newWidth, int width) {
    return std::max(1, static_cast<int>(std::lround(double(length) * newWidth / width)));
}

// Encoded from a fresh image with the pixels and their colour space only:
// Qt writes an image's text (read from PNG text chunks and JPEG comments)
// into the file.
QByteArray Encode(const QImage& pixels, const QColorSpace& colours, const char* format) {
    QImage clean(pixels.constBits(), pixels.width(), pixels.height(), pixels.bytesPerLine(),
                 pixels.format());
    // Browsers take pictures without a profile as sRGB already.
    if (colours != QColorSpace(QColorSpace::SRgb))
        clean.setColorSpace(colours);
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    QImageWriter writer(&encoded, format);
    if (QByteArray(format) == "jpeg")
        writer.setQuality(kJpegQuality);
    return writer.write(clean) ? encoded.data() : QByteArray();
}

// The picture as a JPEG, or nothing when it cannot be encoded. JPEG has no
// transparency: what was see-through shows white.
QByteArray AsJpeg(const QImage& image) {
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter(&flat).drawImage(0, 0, image);
    return Encode(flat, image.colorSpace(), "jpeg");
}

} // namespace

CWebPictures::CWebPictures(const QDir& siteFolder, const QDir& outputFolder)
    : siteFolder_(siteFolder), outputFolder_(outputFolder) {}

std::optional<CWebPictures::Shown> CWebPictures::Place(const std::string& source, int slotWidth) {
    if (unreadable_.count(source))
        return std::nullopt;
    std::optional<Picture> picture;
    if (!naturalSizes_.count(source)) {
        picture = Decode(source);
        if (!picture)
            return std::nullopt;
        naturalSizes_[source] = picture->image.size();
    }
    const QSize natural = naturalSizes_[source];
    const int width = std::min(natural.width(), slotWidth);
    const int copyWidth = std::min(natural.width(), 2 * width);
    std::string& fileName = copies_[{source, copyWidth}];
    if (fileName.empty()) {
        if (!picture)
            picture = Decode(source);
        if (!picture)
            return std::nullopt;
        fileName = WriteCopy(source, *picture, copyWidth);
    }
    return Shown{"assets/img/" + publish::UrlPathSegment(fileName),
                 QSize(width, Proportional(natural.height(), width, natural.width()))};
}

std::optional<CWebPictures::Picture> CWebPictures::Decode(const std::string& source) {
    const QString path = siteFolder_.filePath(QString::fromStdString(source));
    const auto fail = [&](const QString& reason) -> std::optional<Picture> {
        unreadable_.insert(source);
        warnings_.push_back("the picture " + source + " cannot be read (" + reason.toStdString() +
                            ") and is left out");
        return std::nullopt;
    };
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return fail("no such file");
    if (file.size() > qint64(platform::kMostPictureMegabytes) * 1024 * 1024)
        return fail("larger than " + QString::number(platform::kMostPictureMegabytes) + " MB");
    Picture picture;
    picture.bytes = file.readAll();
    QBuffer buffer(&picture.bytes);
    QString error;
    std::optional<QImage> image =
        platform::ReadPicture(buffer, &error, &picture.format, /*upright=*/true);
    if (!image)
        return fail(error);
    picture.image = std::move(*image);
    if (std::optional<QByteArray> clean = publish::WithoutMetadata(picture.bytes, picture.format)) {
        picture.bytes = std::move(*clean);
        picture.bytesFormat = picture.format;
        return picture;
    }
    // Bytes that cannot be taken apart safely may hide anything: a fresh
    // encoding goes out instead, even when it is larger.
    picture.bytesFormat = picture.format == "jpeg" ? "jpeg" : "png";
    picture.bytes = picture.bytesFormat == "jpeg"
                        ? AsJpeg(picture.image)
                        : Encode(picture.image, picture.image.colorSpace(), "png");
    if (picture.bytes.isEmpty())
        return fail("cannot be encoded again");
    return picture;
}

std::string CWebPictures::WriteCopy(const std::string& source, const Picture& picture,
                                    int copyWidth) {
    const QSize natural = picture.image.size();
    const QImage scaled =
        copyWidth == natural.width()
            ? picture.image
            : picture.image.scaled(copyWidth,
                                   Proportional(natural.height(), copyWidth, natural.width()),
                                   Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // A GIF or PNG shown at its own size keeps its transparency and frames.
    const bool recode = copyWidth != natural.width() || picture.format == "jpeg";
    const QByteArray encoded = recode ? AsJpeg(scaled) : QByteArray();
    if (!encoded.isEmpty() && encoded.size() < picture.bytes.size()) {
        const std::string suffix =
            copyWidth == natural.width() ? ".jpg" : "-" + std::to_string(copyWidth) + ".jpg";
        const std::string name = FreeName(source, suffix);
        WriteOutputFile(outputFolder_.filePath("assets/img/" + QString::fromStdString(name)),
                        encoded);
        return name;
    }
    std::string& original = originals_[source];
    if (original.empty()) {
        const QString suffix = picture.bytesFormat == picture.format
                                   ? QFileInfo(QString::fromStdString(source)).suffix().toLower()
                                   : QString::fromLatin1(picture.bytesFormat);
        original = FreeName(source, suffix.isEmpty() ? "" : "." + suffix.toStdString());
        WriteOutputFile(outputFolder_.filePath("assets/img/" + QString::fromStdString(original)),
                        picture.bytes);
    }
    return original;
}

std::string CWebPictures::FreeName(const std::string& source, const std::string& suffix) {
    QString stem = QFileInfo(QString::fromStdString(source)).completeBaseName();
    // Only plain characters, so that the name means the same on every host.
    for (QChar& c : stem) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != '-' && c != '_')
            c = '_';
    }
    if (stem.isEmpty())
        stem = "picture";
    std::string name = stem.toStdString() + suffix;
    for (int n = 2; usedNames_.count(name); ++n)
        name = stem.toStdString() + "-" + std::to_string(n) + suffix;
    usedNames_.insert(name);
    return name;
}
