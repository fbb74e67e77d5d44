#include "publish/WebPictures.h"

#include "publish/HtmlText.h"
#include "publish/OutputFile.h"
#include "publish/PublishError.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <cmath>

namespace {

// The limits of the program's own picture reader.
constexpr int kMostMegabytes = 64;
constexpr int kLargestSide = 8000;
constexpr int kJpegQuality = 85;

int Proportional(int length, int newWidth, int width) {
    return std::max(1, static_cast<int>(std::lround(double(length) * newWidth / width)));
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
    if (file.size() > qint64(kMostMegabytes) * 1024 * 1024)
        return fail("larger than " + QString::number(kMostMegabytes) + " MB");
    Picture picture;
    picture.bytes = file.readAll();
    QBuffer buffer(&picture.bytes);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(kMostMegabytes);
    reader.setAutoTransform(true);
    const QByteArray format = reader.format();
    if (format != "gif" && format != "jpeg" && format != "png")
        return fail("not a GIF, JPEG or PNG picture");
    picture.format = format;
    const QSize claimed = reader.size();
    if (claimed.width() > kLargestSide || claimed.height() > kLargestSide)
        return fail(
            QString("it claims %1 by %2 pixels").arg(claimed.width()).arg(claimed.height()));
    if (!reader.read(&picture.image) || picture.image.isNull())
        return fail(reader.errorString());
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
    // JPEG has no transparency: what was see-through shows white.
    QImage flat(scaled.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter(&flat).drawImage(0, 0, scaled);
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    QImageWriter writer(&encoded, "jpeg");
    writer.setQuality(kJpegQuality);
    // A GIF or PNG shown at its own size keeps its transparency and frames.
    const bool recode = copyWidth != natural.width() || picture.format == "jpeg";
    if (recode && writer.write(flat) && encoded.size() < picture.bytes.size()) {
        const std::string suffix =
            copyWidth == natural.width() ? ".jpg" : "-" + std::to_string(copyWidth) + ".jpg";
        const std::string name = FreeName(source, suffix);
        WriteOutputFile(outputFolder_.filePath("assets/img/" + QString::fromStdString(name)),
                        encoded.data());
        return name;
    }
    std::string& original = originals_[source];
    if (original.empty()) {
        const QString suffix = QFileInfo(QString::fromStdString(source)).suffix().toLower();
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
