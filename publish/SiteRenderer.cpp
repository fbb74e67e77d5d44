#include "publish/SiteRenderer.h"

#include "model/AppServices.h"
#include "model/CreatorTable.h"
#include "model/FilesKept.h"
#include "platform/Folders.h"
#include "platform/Hosting.h"
#include "publish/HtmlText.h"
#include "publish/OutputFile.h"
#include "publish/OutputQueue.h"
#include "publish/PageWriter.h"
#include "publish/PublishError.h"
#include "publish/ReadableColours.h"
#include "publish/SiteIcon.h"
#include "publish/SiteReader.h"
#include "publish/StagedOutput.h"
#include "publish/StyleSheet.h"
#include "publish/WebPictures.h"
#include "shop/StandardCreators.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Enough to keep the disk busy; pages are cheap to make.
constexpr unsigned kMostPageMakers = 4;

QByteArray Asset(const QString& name) {
    QFile file(":/publish/assets/" + name);
    if (!file.open(QIODevice::ReadOnly))
        throw CPublishError("the program lacks its " + name.toStdString());
    return file.readAll();
}

// Written to assets/ under a name with its hash; answers that name.
std::string WriteAsset(const QDir& output, const QString& stem, const QString& extension,
                       const QByteArray& bytes) {
    const std::string name =
        "assets/" + stem.toStdString() + "." + ContentHash(bytes) + "." + extension.toStdString();
    WriteOutputFile(output.filePath(QString::fromStdString(name)), bytes);
    return name;
}

// favicon.ico from the site's banner, else the program's own icon.
void WriteIcon(const QDir& output, const publish::Site& site, CWebPictures& pictures) {
    std::optional<QImage> picture;
    for (const publish::Page& page : site.pages) {
        if (!page.banner.empty() && (picture = pictures.Pixels(page.banner)))
            break;
    }
    if (!picture)
        picture = QImage(":/bitmaps/webloom-icon.png");
    const QByteArray icon = publish::SiteIcon(*picture);
    if (icon.isEmpty())
        throw CPublishError("the site's icon cannot be made");
    WriteOutputFile(output.filePath("favicon.ico"), icon);
}

// For Apache web hosts, which most hosts that take FTP are; others ignore
// it. Pages are asked for again on every visit, so that a visitor always
// gets the newest; the names of the files in assets/ change with their
// content, so browsers may keep those for a year. Each directive stands
// inside the test for the module that defines it: a directive of a module
// the host has not loaded makes every page an error 500. The compressing
// needs two: mod_filter's AddOutputFilterByType and mod_deflate's DEFLATE.
const char kServerSettings[] =
    "# Made by Webloom with the site's pages: changes made here are lost.\n"
    "<IfModule mod_filter.c>\n"
    "<IfModule mod_deflate.c>\n"
    "AddOutputFilterByType DEFLATE text/html text/css text/javascript application/javascript "
    "application/xml text/xml text/plain image/x-icon image/vnd.microsoft.icon\n"
    "</IfModule>\n"
    "</IfModule>\n"
    "<IfModule mod_headers.c>\n"
    "Header set Cache-Control \"no-cache\"\n"
    "<FilesMatch \"\\.[0-9a-f]{8}\\.(css|js|jpg|jpeg|png|gif)$\">\n"
    "Header set Cache-Control \"public, max-age=31536000, immutable\"\n"
    "</FilesMatch>\n"
    "</IfModule>\n";

// Only web addresses go into a sitemap.
QString CheckedAddress(QString address, std::vector<std::string>& warnings) {
    address = address.trimmed();
    if (address.isEmpty())
        return address;
    if (!address.startsWith("https://") && !address.startsWith("http://")) {
        warnings.push_back("the site address \"" + address.toStdString() +
                           "\" is not a web address: no sitemap.xml or robots.txt");
        return QString();
    }
    return address.endsWith('/') ? address : address + '/';
}

// Customers' money must never go to anything but a web address.
QString CheckedPayPalUrl(const QString& url, std::vector<std::string>& warnings) {
    if (platform::IsWebAddress(url.trimmed()))
        return url.trimmed();
    warnings.push_back("the PayPal address \"" + url.toStdString() +
                       "\" is not a web address: the basket uses PayPal's own, " +
                       platform::kDefaultPayPalUrl);
    return platform::kDefaultPayPalUrl;
}

// The sitemap goes beside the site's own files on the server, so it must not
// take the name of a page file.
QString SitemapName(const publish::Site& site) {
    for (const publish::Page& page : site.pages) {
        if (page.name == "sitemap")
            return "sitemap-pages.xml";
    }
    return "sitemap.xml";
}

void WriteSitemap(const QDir& output, const publish::Site& site, const QString& address) {
    std::string sitemap = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">\n";
    for (const publish::Page& page : site.pages) {
        sitemap +=
            "<url><loc>" +
            publish::HtmlText(address.toStdString() + publish::UrlPathSegment(page.fileName)) +
            "</loc></url>\n";
    }
    sitemap += "</urlset>\n";
    const QString name = SitemapName(site);
    WriteOutputFile(output.filePath(name), QByteArray::fromStdString(sitemap));
    WriteOutputFile(output.filePath("robots.txt"),
                    ("User-agent: *\nAllow: /\nSitemap: " + address + name + "\n").toUtf8());
}

// Pages are made on a few threads, each with a writer of its own, and
// written to disk as they are made: for a large site, making and writing its
// pages is half its render. The first failure stops the others.
void WritePages(const publish::Site& site, CWebPictures& pictures, const CPageWriter::Links& links,
                const std::string& payPalUrl, const QDir& output) {
    COutputQueue pageFiles;
    std::atomic<std::size_t> next{0};
    std::mutex failed;
    std::exception_ptr failure;
    const auto makePages = [&] {
        try {
            CPageWriter writer(site, pictures, links);
            writer.SetPayment(payPalUrl, links.address);
            for (std::size_t page = next++; page < site.pages.size(); page = next++) {
                const publish::Page& made = site.pages[page];
                pageFiles.Write(output.filePath(QString::fromStdString(made.fileName)),
                                writer.Write(made));
            }
        } catch (...) {
            const std::lock_guard<std::mutex> lock(failed);
            if (!failure)
                failure = std::current_exception();
            next = site.pages.size();
        }
    };
    const unsigned makers = std::clamp(std::thread::hardware_concurrency(), 1u, kMostPageMakers);
    std::vector<std::thread> threads;
    for (unsigned i = 1; i < makers; ++i)
        threads.emplace_back(makePages);
    makePages();
    for (std::thread& thread : threads)
        thread.join();
    if (failure)
        std::rethrow_exception(failure);
    pageFiles.Finish();
}

void Write(const publish::Site& site, const QDir& siteFolder, const QDir& output,
           const publish::RenderOptions& options, publish::RenderResult& result) {
    const QString address = CheckedAddress(options.siteAddress, result.warnings);

    // Each file written makes its folder when missing.
    CPageWriter::Links links;
    links.address = address.toStdString();
    links.stylesheet = WriteAsset(output, "site", "css", publish::StyleSheet());
    links.script = WriteAsset(output, "site", "js", Asset("site.js"));
    WriteOutputFile(output.filePath(".htaccess"), kServerSettings);
    CWebPictures pictures(siteFolder, output);
    WriteIcon(output, site, pictures);
    const std::string payPalUrl =
        CheckedPayPalUrl(options.payPalUrl, result.warnings).toStdString();
    WritePages(site, pictures, links, payPalUrl, output);
    if (!address.isEmpty())
        WriteSitemap(output, site, address);
    // Pages place their pictures in no fixed order.
    std::vector<std::string> pictureWarnings = pictures.GetWarnings();
    std::sort(pictureWarnings.begin(), pictureWarnings.end());
    result.warnings.insert(result.warnings.end(), pictureWarnings.begin(), pictureWarnings.end());
    result.links.insert(result.links.end(), pictures.GetLinks().begin(), pictures.GetLinks().end());
}

void Render(const QString& indexFile, const QString& outputFolder,
            const publish::RenderOptions& options, publish::RenderResult& result) {
    CSiteReader reader(indexFile);
    const publish::Site site = reader.Read();
    result.warnings = reader.GetWarnings();
    if (const std::string colours = publish::HardToReadColours(site); !colours.empty())
        result.warnings.push_back(colours);
    result.links = reader.GetLinks();
    CStagedOutput output(outputFolder);
    try {
        Write(site, QFileInfo(indexFile).absoluteDir(), QDir(output.Path()), options, result);
        output.PutInPlace();
    } catch (const CPublishError& error) {
        throw CPublishError(output.AtTarget(error.what()));
    }
    std::sort(result.links.begin(), result.links.end());
    result.links.erase(std::unique(result.links.begin(), result.links.end()), result.links.end());
}

} // namespace

namespace publish {

RenderResult RenderSite(const QString& indexFile, const QString& outputFolder,
                        const RenderOptions& options) {
    if (CreatorTable().IsEmpty())
        RegisterStandardCreators(CreatorTable());
    RenderResult result;
    // Every page reads its layout sheet from there.
    const platform::InstallFolderKept installFolder;
    const CFilesKept layoutSheets;
    try {
        Render(indexFile, outputFolder, options, result);
    } catch (const CPublishError& error) {
        result.error = error.what();
    }
    App().DestroyStaticObjects();
    return result;
}

} // namespace publish
