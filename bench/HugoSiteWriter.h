#pragma once

#include "publish/SiteContent.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QSize>
#include <QString>
#include <map>
#include <string>

// Writes a Hugo project that makes the same web site as webloom --render does
// of a saved site, for the benchmarks that set the two side by side: one
// content file a page (JSON front matter: title, navigation title, weight in
// the index file's order, description and the page's blocks), the products
// in data/products.json, the pictures and the stylesheet and script as they
// are, and the layouts compiled into this program (bench/hugo). The content
// holds what the owner wrote; the layouts turn it into HTML, as a Hugo site's
// templates do.
//
// Webloom decodes every picture and publishes web-sized copies of it (or its
// bytes without their metadata); Hugo here only copies the files as they
// are, which is less work for Hugo.
class CHugoSiteWriter {
public:
    enum class Navigation {
        Usual,    // built on every page, the current one marked, as Hugo's themes do
        BuiltOnce // partialCached, nothing marked: the least work Hugo can do
    };

    // site read from the folder siteFolder; siteAddress ("https://.../") or "".
    CHugoSiteWriter(publish::Site site, const QString& siteFolder, QString siteAddress);

    // Writes the project into folder (made when missing); throws
    // std::runtime_error when a file cannot be read or written.
    void Write(const QString& folder, Navigation navigation);

private:
    void WriteConfig();
    void WritePage(const publish::Page& page, int weight);
    QJsonArray Blocks(const std::vector<publish::Block>& blocks);
    void WriteProducts();
    void WriteAssets();
    void WriteLayouts(Navigation navigation);
    // The picture as src, width and height, copied into static/; an empty
    // object when it cannot be read, which Webloom leaves out too.
    QJsonObject Picture(const std::string& source);
    void WriteFile(const QString& path, const QByteArray& bytes);

    const publish::Site site_;
    const QDir siteFolder_;
    const QString siteAddress_;
    const std::string company_;
    QDir project_;
    std::map<std::string, QSize> pictureSizes_; // by source; invalid when unreadable
    std::string heading_;                       // of the page being written
};
