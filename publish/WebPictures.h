#pragma once

#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QSize>
#include <QString>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

// Web-sized copies of a site's pictures in the output's assets/img folder:
// one at the size a picture is shown at and one with up to twice its pixels
// for denser screens (phones), never larger than the original, or the
// original bytes when a copy would not be smaller. Photographs become JPEG
// (quality 85); a picture with see-through parts, or a drawing of few
// colours, stays PNG. Every name carries a hash of the file's bytes
// ("cups-300.1a2b3c4d.jpg"), so that a changed picture is a new name and
// browsers may keep a copy for ever. A picture used twice at the same size
// is copied once; so are two pictures of the same name and bytes. Pages may
// place pictures from several threads at once. Nothing the camera or an editor wrote about a
// picture (GPS position, EXIF, XMP, comments) is published.
class CWebPictures {
public:
    struct Shown {
        std::string address; // the copy at the shown size, relative to the pages, URL-encoded
        QSize size;          // the size the page shows it at
        std::string sharp;   // a copy with more pixels, "" when the original has no more
        double density = 1;  // sharp's pixels per shown pixel
        // The copy with the most pixels, for link previews.
        const std::string& Largest() const { return sharp.empty() ? address : sharp; }
    };

    CWebPictures(const QDir& siteFolder, const QDir& outputFolder);

    // The picture at the site-relative path, for a slot the given pixels
    // wide; nothing (with a warning) when it cannot be read, or when it is a
    // symbolic link (named in GetLinks: a link's target is never read). Throws
    // CPublishError when the copy cannot be written.
    std::optional<Shown> Place(const std::string& source, int slotWidth);
    // The picture's pixels, upright, or nothing (with a warning, once) when
    // it cannot be read.
    std::optional<QImage> Pixels(const std::string& source);
    // Once every page is made.
    const std::vector<std::string>& GetWarnings() const { return warnings_; }
    // The pictures left out for being symbolic links, once every page is made.
    const std::vector<std::string>& GetLinks() const { return links_; }

private:
    struct Picture {
        QImage image;
        QByteArray format; // "gif", "jpeg" or "png"
        // What is published when no smaller copy is made: the file without
        // its metadata, or a fresh encoding of the file that cannot be taken
        // apart safely (a PNG for a GIF).
        QByteArray bytes;
        QByteArray bytesFormat;
        bool asJpeg = false; // a photograph without see-through parts
    };
    struct Copy {
        std::string name; // in assets/img
        int width = 0;
    };
    std::optional<Picture> Decode(const std::string& source);
    // The copy at that width, written when not made before; nothing when the
    // picture cannot be read.
    std::optional<Copy> CopyAt(const std::string& source, int copyWidth,
                               std::optional<Picture>& picture);
    // Writes the copy at that width, or the original bytes.
    Copy WriteCopy(const std::string& source, const Picture& picture, int copyWidth);
    // A name of its own in assets/img, from the source's own name and the
    // bytes' hash.
    std::string FreeName(const std::string& source, const std::string& widthSuffix,
                         const QByteArray& bytes, const std::string& extension);

    std::mutex mutex_; // over all below
    QDir siteFolder_;
    QDir outputFolder_;
    std::map<std::string, QSize> naturalSizes_;          // by source
    std::map<std::pair<std::string, int>, Copy> copies_; // by source and copy width
    std::map<std::string, Copy> originals_;              // byte-for-byte copies by source
    std::map<std::string, QByteArray> usedNames_;        // the SHA-256 of each name's bytes
    std::set<std::string> unreadable_;
    std::vector<std::string> warnings_;
    std::vector<std::string> links_;
};
