#pragma once

#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QSize>
#include <QString>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// Web-sized copies of a site's pictures in the output's assets/img folder:
// never wider than twice the width a picture is shown at, JPEG quality 85,
// or the original bytes when a copy would not be smaller. A picture used
// twice at the same size is copied once. Nothing the camera or an editor
// wrote about a picture (GPS position, EXIF, XMP, comments) is published.
class CWebPictures {
public:
    struct Shown {
        std::string address; // relative to the pages, URL-encoded
        QSize size;          // the size the page shows it at
    };

    CWebPictures(const QDir& siteFolder, const QDir& outputFolder);

    // The picture at the site-relative path, for a slot the given pixels
    // wide; nothing (with a warning) when it cannot be read. Throws
    // CPublishError when the copy cannot be written.
    std::optional<Shown> Place(const std::string& source, int slotWidth);
    const std::vector<std::string>& GetWarnings() const { return warnings_; }

private:
    struct Picture {
        QImage image;
        QByteArray format; // "gif", "jpeg" or "png"
        // What is published when no smaller copy is made: the file without
        // its metadata, or a fresh encoding of the file that cannot be taken
        // apart safely (a PNG for a GIF).
        QByteArray bytes;
        QByteArray bytesFormat;
    };
    std::optional<Picture> Decode(const std::string& source);
    // Writes the copy at that width, or the original bytes; answers its name.
    std::string WriteCopy(const std::string& source, const Picture& picture, int copyWidth);
    // A name of its own in assets/img, from the source's own name.
    std::string FreeName(const std::string& source, const std::string& suffix);

    QDir siteFolder_;
    QDir outputFolder_;
    std::map<std::string, QSize> naturalSizes_;                 // by source
    std::map<std::pair<std::string, int>, std::string> copies_; // by source and copy width
    std::map<std::string, std::string> originals_;              // byte-for-byte copies by source
    std::set<std::string> usedNames_;
    std::set<std::string> unreadable_;
    std::vector<std::string> warnings_;
};
