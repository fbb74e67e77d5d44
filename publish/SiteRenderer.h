#pragma once

#include "platform/ShopSettings.h"

#include <QString>
#include <string>
#include <vector>

// Turns a saved site folder into a static web site: index.html for "home",
// NAME.html for every other page of the index file, the stylesheet and
// script in assets/ (site.HASH.css, site.HASH.js), web-sized pictures in
// assets/img/, favicon.ico, an .htaccess for Apache hosts, and sitemap.xml
// and robots.txt when the site's address is known. The same site gives the
// same bytes.
//
// Reads the site with the program's loader and registers its shared
// elements, so it runs in a process with no site open (the --render
// command); it leaves no static objects behind. The site is made in a hidden
// folder and moved into the output folder only when complete: a failed
// render leaves the output folder as it was (see CStagedOutput).
namespace publish {

struct RenderOptions {
    // The published site's address, such as "https://www.example.co.uk/";
    // empty when not known. A missing final "/" is added.
    QString siteAddress;
    // Where a basket that takes payment by PayPal sends its cart (the
    // setting Shop/PayPalUrl); not a web address means PayPal's own.
    QString payPalUrl = platform::kDefaultPayPalUrl;
};

struct RenderResult {
    // Empty on success, else why nothing complete was made, such as
    // "cannot write /out/index.html" or "the site file about_us.xml is
    // damaged: ...".
    std::string error;
    // Things left out of an otherwise complete site, such as a picture that
    // cannot be read.
    std::vector<std::string> warnings;
    // The site's files left out for being symbolic links (whose targets
    // are never read), by their place in the site folder ("images/logo.gif"),
    // sorted.
    std::vector<std::string> links;
};

RenderResult RenderSite(const QString& indexFile, const QString& outputFolder,
                        const RenderOptions& options);

} // namespace publish
