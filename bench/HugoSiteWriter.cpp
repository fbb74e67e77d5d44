/*
 * Turns a site held in memory into a Hugo project on disk. Write runs the steps in turn:
 * configuration, one content file per page, product data, assets, then layouts. Pages and products
 * both fetch their pictures through Picture, which copies a file on first use and remembers its
 * size, so pictures reach the project as a side effect of describing them. Every output goes
 * through WriteFile, and a failed read or write throws out of Write, leaving what was already
 * written in place.
 */
#include "bench/HugoSiteWriter.h"

#include "publish/PageFacts.h"
#include "publish/SiteIcon.h"
#include "publish/StyleSheet.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QJsonDocument>
#include <algorithm>
#include <stdexcept>

using publish::Block;
using publish::Page;
using publish::Product;

namespace {

QString FromStd(const std::string& text) {
    return QString::fromStdString(text);
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

// Hugo names a page after its content file; the home page is the site's _index.
QString ContentFile(const Page& page) {
    // Any other page keeps its name up to the last dot, so "a.b.html" becomes "content/a.b.md".
    if (page.fileName == "index.html")
        return "content/_index.md";
    return "content/" + QFileInfo(FromStd(page.fileName)).completeBaseName() + ".md";
}

} // namespace

// The company name is taken from site_, not from the parameter, which has been moved from by then.
// This relies on site_ being declared before company_ in the class, since members are initialised
// in that order.
CHugoSiteWriter::CHugoSiteWriter(publish::Site site, const QString& siteFolder, QString siteAddress)
    : site_(std::move(site)), siteFolder_(siteFolder), siteAddress_(std::move(siteAddress)),
      company_(publish::CompanyName(site_)) {}

void CHugoSiteWriter::Write(const QString& folder, Navigation navigation) {
    project_ = QDir(folder);
    // The map also records which pictures are already in the project. Kept from an earlier call,
    // it would make Picture skip copying them into a new folder.
    pictureSizes_.clear();
    WriteConfig();
    // Weights start at 1 because Hugo takes a weight of 0 as unset and sorts such pages last.
    for (std::size_t i = 0; i < site_.pages.size(); ++i)
        WritePage(site_.pages[i], static_cast<int>(i) + 1);
    WriteProducts();
    WriteAssets();
    WriteLayouts(navigation);
}

void CHugoSiteWriter::WriteConfig() {
    QString basket;
    // The first page with a basket wins; the parameter stays an empty string when there is none.
    for (const Page& page : site_.pages) {
        if (publish::HoldsBasket(page.blocks)) {
            basket = FromStd(page.fileName);
            break;
        }
    }
    // Only pages, the sitemap and robots.txt, as Webloom writes (no sitemap
    // without the site's address).
    QJsonArray disabled{"taxonomy", "term", "RSS", "404"};
    if (siteAddress_.isEmpty()) {
        disabled.append("sitemap");
        disabled.append("robotsTXT");
    }
    const QJsonObject config{
        {"baseURL", siteAddress_.isEmpty() ? "/" : siteAddress_},
        {"title", FromStd(company_)},
        {"languageCode", "en-GB"},
        // NAME.html rather than NAME/index.html, and the names as they are.
        {"uglyURLs", true},
        {"disablePathToLower", true},
        {"disableHugoGeneratorInject", true},
        {"enableRobotsTXT", true},
        {"disableKinds", disabled},
        {"params",
         QJsonObject{{"name", FromStd(site_.name)}, {"address", siteAddress_}, {"basket", basket}}},
    };
    WriteFile("config.json", QJsonDocument(config).toJson());
}

void CHugoSiteWriter::WritePage(const Page& page, int weight) {
    // Must be set before Blocks runs, which uses it as alternative text for pictures. Simplifying
    // turns a heading of nothing but white space into an empty one, so the company name is used
    // instead.
    heading_ =
        QString::fromStdString(publish::FirstHeading(page.blocks)).simplified().toStdString();
    const std::string title = page.title.empty() ? page.name : page.title;
    QJsonObject front{
        {"title", FromStd(title)},
        {"linkTitle", FromStd(page.navTitle.empty() ? page.name : page.navTitle)},
        {"weight", weight},
        {"description",
         FromStd(publish::Description(page, site_.products, publish::PageTitle(page, company_)))},
        {"colours", QJsonArray{FromStd(page.colours[0]), FromStd(page.colours[1]),
                               FromStd(page.colours[2]), FromStd(page.colours[3])}},
        {"blocks", Blocks(page.blocks)},
    };
    // The keywords stay one string in a one-element array; they are not split at commas.
    if (!page.keywords.empty())
        front["keywords"] = QJsonArray{FromStd(page.keywords)};
    if (!page.banner.empty())
        front["banner"] = Picture(page.banner);
    // What link previews show: a catalogue its first product's picture, other
    // pages the banner.
    QString image;
    if (publish::ShowsProducts(page)) {
        front["showsproducts"] = true;
        // Takes the first product picture that can be read, not simply the first one named. If
        // none can, image stays empty and the banner is tried below.
        for (const Product& product : site_.products) {
            if (!product.picture.empty() && !Picture(product.picture).isEmpty()) {
                image = FromStd(product.picture);
                break;
            }
        }
    }
    if (image.isEmpty() && !page.banner.empty() && !Picture(page.banner).isEmpty())
        image = FromStd(page.banner);
    if (!image.isEmpty())
        front["images"] = QJsonArray{image};
    WriteFile(ContentFile(page), QJsonDocument(front).toJson());
}

// Converts blocks in order and calls itself for the cells of columns, so nesting may go to any
// depth. A picture that can't be read leaves no entry.
QJsonArray CHugoSiteWriter::Blocks(const std::vector<Block>& blocks) {
    QJsonArray written;
    for (const Block& block : blocks) {
        switch (block.kind) {
        case Block::Kind::Heading:
            written.append(QJsonObject{{"kind", "heading"}, {"text", FromStd(block.text)}});
            break;
        case Block::Kind::Paragraph:
            written.append(QJsonObject{{"kind", "paragraph"}, {"text", FromStd(block.text)}});
            break;
        case Block::Kind::Picture: {
            QJsonObject picture = Picture(block.source);
            if (picture.isEmpty())
                break;
            picture["kind"] = "picture";
            // The alternative text is the block's own, else the page's first heading, else the
            // company name.
            picture["alt"] = FromStd(!block.text.empty() ? block.text
                                     : !heading_.empty() ? heading_
                                                         : company_);
            written.append(picture);
            break;
        }
        case Block::Kind::Columns: {
            QJsonArray cells;
            // An empty cell still adds an empty array, so the number of columns is kept.
            for (const std::vector<Block>& cell : block.cells)
                cells.append(Blocks(cell));
            written.append(QJsonObject{{"kind", "columns"}, {"cells", cells}});
            break;
        }
        case Block::Kind::Catalogue:
            written.append(
                QJsonObject{{"kind", "catalogue"}, {"withproducts", block.withProducts}});
            break;
        case Block::Kind::Basket:
            // The generated sites take no payment by PayPal, so the layouts
            // show no PayPal button.
            written.append(QJsonObject{{"kind", "basket"},
                                       {"company", FromStd(block.company)},
                                       {"recipient", FromStd(block.recipient)},
                                       {"postage", block.postagePence}});
            break;
        }
    }
    return written;
}

void CHugoSiteWriter::WriteProducts() {
    QJsonArray products;
    for (const Product& product : site_.products) {
        QJsonObject written{{"code", FromStd(product.code)},
                            {"name", FromStd(product.name)},
                            {"pence", product.pence},
                            {"description", FromStd(product.description)}};
        if (!product.picture.empty()) {
            // The key is left out altogether when the picture can't be read; the product itself is
            // still listed.
            if (const QJsonObject picture = Picture(product.picture); !picture.isEmpty())
                written["picture"] = picture;
        }
        products.append(written);
    }
    WriteFile("data/products.json", QJsonDocument(products).toJson(QJsonDocument::Compact));
}

void CHugoSiteWriter::WriteAssets() {
    WriteFile("assets/site.css", publish::StyleSheet());
    WriteFile("assets/site.js", ReadFile(":/publish/assets/site.js"));
    // The icon Webloom makes of the banner, as a file the owner keeps in static/.
    for (const Page& page : site_.pages) {
        if (page.banner.empty())
            continue;
        // A banner that doesn't decode is passed over and the next page's is tried. With no usable
        // banner, no icon is written.
        if (const QImage banner(siteFolder_.filePath(FromStd(page.banner))); !banner.isNull()) {
            WriteFile("static/favicon.ico", publish::SiteIcon(banner));
            break;
        }
    }
}

void CHugoSiteWriter::WriteLayouts(Navigation navigation) {
    // The layouts both share, then the navigation's own.
    for (const QString& set :
         {QString("common"), QString(navigation == Navigation::Usual ? "usual" : "best-case")}) {
        // The closing slash counts in root.size(), so the rest of the path is relative:
        // ":/hugo/common/a/b.html" loses 14 characters and becomes "layouts/a/b.html". A file of
        // the same relative path in the second set overwrites the one from "common".
        const QString root = ":/hugo/" + set + "/";
        QDirIterator files(root, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            WriteFile("layouts/" + path.mid(root.size()), ReadFile(path));
        }
    }
}

QJsonObject CHugoSiteWriter::Picture(const std::string& source) {
    auto known = pictureSizes_.find(source);
    // Failures are remembered too, as an invalid size, so a picture used on three pages is
    // examined once and copied at most once.
    if (known == pictureSizes_.end()) {
        const QString path = siteFolder_.filePath(FromStd(source));
        // Asks the reader for the size alone, without loading the whole image; an invalid size
        // means unreadable.
        const QSize size = QImageReader(path).size();
        if (size.isValid())
            WriteFile("static/" + FromStd(source), ReadFile(path));
        known = pictureSizes_.emplace(source, size).first;
    }
    if (!known->second.isValid())
        return {};
    return {{"src", FromStd(source)},
            {"width", known->second.width()},
            {"height", known->second.height()}};
}

void CHugoSiteWriter::WriteFile(const QString& path, const QByteArray& bytes) {
    const QString full = project_.filePath(path);
    QFile file(full);
    // The folder has to be made before the file is opened, and the conditions run in that order.
    // An existing folder counts as success, and an existing file is replaced.
    if (!QDir().mkpath(QFileInfo(full).path()) || !file.open(QIODevice::WriteOnly) ||
        file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + full.toStdString());
}
