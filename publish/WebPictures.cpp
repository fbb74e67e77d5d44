/*
 * Turns a site's pictures into files for the web, making each one on first request and remembering
 * it. A request is answered from the maps of sizes and copies where possible; otherwise the source
 * is decoded and stripped of metadata, scaled and encoded, and the smaller of the new encoding and
 * the kept bytes is written under a name made from its hash. One mutex guards these maps and the
 * lists of failures, so the lists are complete only when no more requests will come.
 */
#include "publish/WebPictures.h"

#include "model/PageWidths.h"
#include "platform/InsideFolder.h"
#include "platform/PictureFile.h"
#include "publish/HtmlText.h"
#include "publish/OutputFile.h"
#include "publish/PictureMetadata.h"
#include "publish/PublishError.h"

#include <QBuffer>
#include <QColorSpace>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <cmath>
#include <unordered_set>

namespace {

constexpr int kJpegQuality = 85;

// Encoded from a fresh image with the pixels and their colour space only:
// Qt writes an image's text (read from PNG text chunks and JPEG comments)
// into the file.
QByteArray Encode(const QImage& pixels, const QColorSpace& colours, const char* format) {
    // This image borrows the pixels without copying them, so the image passed in must outlive it.
    QImage clean(pixels.constBits(), pixels.width(), pixels.height(), pixels.bytesPerLine(),
                 pixels.format());
    // Browsers take pictures without a profile as sRGB already.
    if (colours != QColorSpace(QColorSpace::SRgb))
        clean.setColorSpace(colours);
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    QImageWriter writer(&encoded, format);
    // Only JPEG gets the setting: for PNG, Qt reads quality as how hard to compress.
    if (QByteArray(format) == "jpeg")
        writer.setQuality(kJpegQuality);
    // An empty result means failure. WriteCopy then falls back to the kept bytes, and Decode gives
    // the picture up.
    return writer.write(clean) ? encoded.data() : QByteArray();
}

// The picture as a JPEG, or nothing when it cannot be encoded. JPEG has no
// transparency: what was see-through shows white.
QByteArray AsJpeg(const QImage& image) {
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    // The painter is a temporary, so painting has ended before Encode reads the pixels. It copies
    // colour values unconverted, which is why the source's colour space must go along with them.
    QPainter(&flat).drawImage(0, 0, image);
    return Encode(flat, image.colorSpace(), "jpeg");
}

// Photographs keep best for their size as JPEG; see-through parts need PNG,
// and so do the sharp edges of a drawing, which has few colours. Many
// colours among a grid of samples mean a photograph.
bool IsOpaquePhotograph(const QImage& image) {
    constexpr int kGrid = 256;
    constexpr std::size_t kPhotographColours = 1024;
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    // Transparency is looked for in every pixel, not on the grid: one see-through pixel between
    // two samples would otherwise turn white.
    if (image.hasAlphaChannel()) {
        for (int y = 0; y < pixels.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
            for (int x = 0; x < pixels.width(); ++x) {
                if (qAlpha(line[x]) != 255)
                    return false;
            }
        }
    }
    std::unordered_set<QRgb> colours;
    // A width of 1000 gives a step of 3 and 334 samples a row; below 512 the step is 1 and no
    // pixel is skipped.
    const int stepX = std::max(1, pixels.width() / kGrid);
    const int stepY = std::max(1, pixels.height() / kGrid);
    for (int y = 0; y < pixels.height(); y += stepY) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); x += stepX) {
            colours.insert(line[x]);
            // The count must pass 1024, so a picture of 32 by 32 pixels is never taken for a
            // photograph here.
            if (colours.size() > kPhotographColours)
                return true;
        }
    }
    return false;
}

} // namespace

CWebPictures::CWebPictures(const QDir& siteFolder, const QDir& outputFolder)
    : siteFolder_(siteFolder), outputFolder_(outputFolder) {}

std::optional<CWebPictures::Shown> CWebPictures::Place(const std::string& source, int slotWidth) {
    // Held through decoding and writing, so threads take turns. The private methods rely on it and
    // take no lock themselves; the mutex is not recursive, so they must not call Place or Pixels.
    const std::lock_guard<std::mutex> lock(mutex_);
    if (unreadable_.count(source))
        return std::nullopt;
    // Filled by whichever step decodes first and handed on to both CopyAt calls, so one call
    // decodes the file at most once, and not at all when both copies are known.
    std::optional<Picture> picture;
    if (!naturalSizes_.count(source)) {
        picture = Decode(source);
        if (!picture)
            return std::nullopt;
        naturalSizes_[source] = picture->image.size();
    }
    const QSize natural = naturalSizes_[source];
    const int width = std::min(natural.width(), slotWidth);
    const std::optional<Copy> plain = CopyAt(source, width, picture);
    if (!plain)
        return std::nullopt;
    Shown shown;
    shown.address = "assets/img/" + publish::UrlPathSegment(plain->name);
    shown.size = QSize(width, page_widths::HeightAt(natural.width(), natural.height(), width));
    // For a slot of 300, an original 1000 wide gives copies of 300 and 600 (density 2), one 400
    // wide gives 300 and 400 (density 1.33), and one 250 wide gives a single copy.
    const int sharpWidth = std::min(natural.width(), 2 * width);
    // The plain copy may be the original itself, wider than asked for; it then has pixels enough
    // and no second copy is made.
    if (sharpWidth > plain->width) {
        const std::optional<Copy> sharp = CopyAt(source, sharpWidth, picture);
        if (sharp && sharp->width > plain->width) {
            shown.sharp = "assets/img/" + publish::UrlPathSegment(sharp->name);
            // Taken from the copy's real width: if the original 1000 wide stands in for a copy of
            // 600, a slot of 300 gets 3.33.
            shown.density = double(sharp->width) / width;
        }
    }
    return shown;
}

std::optional<QImage> CWebPictures::Pixels(const std::string& source) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (unreadable_.count(source))
        return std::nullopt;
    // Pixels are not kept, so each call decodes the file again. Only a failure is remembered.
    std::optional<Picture> picture = Decode(source);
    if (!picture)
        return std::nullopt;
    return std::move(picture->image);
}

std::optional<CWebPictures::Copy> CWebPictures::CopyAt(const std::string& source, int copyWidth,
                                                       std::optional<Picture>& picture) {
    // The key is the width asked for; the copy found may be wider, being the original.
    const auto made = copies_.find({source, copyWidth});
    if (made != copies_.end())
        return made->second;
    if (!picture)
        picture = Decode(source);
    if (!picture)
        return std::nullopt;
    // WriteCopy runs before the entry is made, so a throw leaves no empty copy in the map.
    return copies_[{source, copyWidth}] = WriteCopy(source, *picture, copyWidth);
}

std::optional<CWebPictures::Picture> CWebPictures::Decode(const std::string& source) {
    // Entering the source here makes later calls return early, which keeps the warning to one per
    // picture.
    const auto fail = [&](const QString& reason) -> std::optional<Picture> {
        unreadable_.insert(source);
        warnings_.push_back("the picture " + source + " cannot be read (" + reason.toStdString() +
                            ") and is left out");
        return std::nullopt;
    };
    QFile file;
    switch (platform::OpenInsideFolder(siteFolder_.path(), QString::fromStdString(source), file)) {
    case platform::OpenedInside::File:
        break;
    case platform::OpenedInside::Link:
        // A link is remembered like a failure but reported in its own list, without a warning.
        unreadable_.insert(source);
        links_.push_back(source);
        return std::nullopt;
    case platform::OpenedInside::Failed:
        return fail("no such file");
    }
    // Checked before readAll, so that an oversized file is never loaded into memory.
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
    // A JPEG has no transparency to lose, so the scan of its pixels is skipped.
    picture.asJpeg = picture.format == "jpeg" || IsOpaquePhotograph(picture.image);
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
    // The picture is left out rather than published with the bytes that could not be stripped.
    if (picture.bytes.isEmpty())
        return fail("cannot be encoded again");
    return picture;
}

CWebPictures::Copy CWebPictures::WriteCopy(const std::string& source, const Picture& picture,
                                           int copyWidth) {
    const QSize natural = picture.image.size();
    const bool shrunk = copyWidth != natural.width();
    // The height comes from the same function as the size Place reports, so the copy fits its slot
    // exactly; the aspect ratio is ignored because it is already worked out.
    const QImage scaled =
        shrunk ? picture.image.scaled(
                     copyWidth, page_widths::HeightAt(natural.width(), natural.height(), copyWidth),
                     Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
               : picture.image;
    // A GIF or PNG kept at its own size keeps its transparency and frames.
    QByteArray encoded;
    std::string extension;
    // Done even at full width: a photograph saved as PNG usually shrinks a good deal as JPEG.
    if (picture.asJpeg) {
        encoded = AsJpeg(scaled);
        extension = ".jpg";
    } else if (shrunk) {
        encoded = Encode(scaled, picture.image.colorSpace(), "png");
        extension = ".png";
    }
    // A copy must be strictly smaller to be worth a file. A drawing scaled to 300 can come out
    // larger than its source, and then the source's bytes serve that width too.
    if (!encoded.isEmpty() && encoded.size() < picture.bytes.size()) {
        const std::string name = FreeName(
            source, shrunk ? "-" + std::to_string(copyWidth) : std::string(), encoded, extension);
        WriteOutputFile(outputFolder_.filePath("assets/img/" + QString::fromStdString(name)),
                        encoded);
        return {name, copyWidth};
    }
    // One file serves all widths that fall back to it; an empty name marks an entry just created,
    // whose file is still to be written.
    Copy& original = originals_[source];
    if (original.name.empty()) {
        // The source's own ending stays while the format does ("logo.GIF" gives "gif"); a GIF
        // encoded again as PNG must be called "png".
        const QString suffix = picture.bytesFormat == picture.format
                                   ? QFileInfo(QString::fromStdString(source)).suffix().toLower()
                                   : QString::fromLatin1(picture.bytesFormat);
        original = {
            FreeName(source, "", picture.bytes, suffix.isEmpty() ? "" : "." + suffix.toStdString()),
            natural.width()};
        WriteOutputFile(
            outputFolder_.filePath("assets/img/" + QString::fromStdString(original.name)),
            picture.bytes);
    }
    return original;
}

std::string CWebPictures::FreeName(const std::string& source, const std::string& widthSuffix,
                                   const QByteArray& bytes, const std::string& extension) {
    // Drops only the last ending: "my.cups.gif" gives "my.cups", and then "my_cups".
    QString stem = QFileInfo(QString::fromStdString(source)).completeBaseName();
    // Only plain characters, so that the name means the same on every host.
    for (QChar& c : stem) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != '-' && c != '_')
            c = '_';
    }
    if (stem.isEmpty())
        stem = "picture";
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    const std::string hash = "." + DigestHash(digest) + extension;
    // A name already held by other bytes gets a number before the hash, such as "cups-300-2" for
    // "cups-300". The full digests are compared, not the hash in the name.
    std::string name = stem.toStdString() + widthSuffix + hash;
    // The same bytes may take the same name: the file is the same, whichever
    // picture is placed first.
    for (int n = 2; usedNames_.count(name) && usedNames_[name] != digest; ++n)
        name = stem.toStdString() + widthSuffix + "-" + std::to_string(n) + hash;
    usedNames_[name] = digest;
    return name;
}
