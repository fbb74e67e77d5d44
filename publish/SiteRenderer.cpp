#include "publish/SiteRenderer.h"

#include "model/AppServices.h"
#include "model/CreatorTable.h"
#include "platform/Hosting.h"
#include "publish/HtmlText.h"
#include "publish/OutputFile.h"
#include "publish/PageWriter.h"
#include "publish/PublishError.h"
#include "publish/SiteReader.h"
#include "publish/WebPictures.h"
#include "shop/StandardCreators.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QByteArray Asset(const QString& name) {
    QFile file(":/publish/assets/" + name);
    if (!file.open(QIODevice::ReadOnly))
        throw CPublishError("the program lacks its " + name.toStdString());
    return file.readAll();
}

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

void Render(const QString& indexFile, const QDir& output, const publish::RenderOptions& options,
            publish::RenderResult& result) {
    CSiteReader reader(indexFile);
    const publish::Site site = reader.Read();
    result.warnings = reader.GetWarnings();
    const QString address = CheckedAddress(options.siteAddress, result.warnings);

    // Each file written makes its folder when missing.
    WriteOutputFile(output.filePath("assets/site.css"), Asset("site.css"));
    WriteOutputFile(output.filePath("assets/site.js"), Asset("site.js"));
    CWebPictures pictures(QFileInfo(indexFile).absoluteDir(), output);
    CPageWriter writer(site, pictures);
    writer.SetPayment(CheckedPayPalUrl(options.payPalUrl, result.warnings).toStdString(),
                      address.toStdString());
    for (const publish::Page& page : site.pages) {
        WriteOutputFile(output.filePath(QString::fromStdString(page.fileName)),
                        QByteArray::fromStdString(writer.Write(page)));
    }
    if (!address.isEmpty())
        WriteSitemap(output, site, address);
    result.warnings.insert(result.warnings.end(), pictures.GetWarnings().begin(),
                           pictures.GetWarnings().end());
}

} // namespace

namespace publish {

RenderResult RenderSite(const QString& indexFile, const QString& outputFolder,
                        const RenderOptions& options) {
    if (CreatorTable().IsEmpty())
        RegisterStandardCreators(CreatorTable());
    RenderResult result;
    try {
        Render(indexFile, QDir(outputFolder), options, result);
    } catch (const CPublishError& error) {
        result.error = error.what();
    }
    App().DestroyStaticObjects();
    return result;
}

} // namespace publish
