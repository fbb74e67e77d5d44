/*
 * Makes a saved site's web pages from the command line. The index file's name is tested first,
 * then the pages are rendered while a console driver takes the message boxes; warnings, left-out
 * links and the error follow on err, in that order, even after a failed render.
 */
#include "shell/SiteRender.h"

#include "platform/Hosting.h"
#include "platform/Modal.h"
#include "platform/ShopSettings.h"
#include "publish/SiteRenderer.h"
#include "shell/ConsoleModalDriver.h"
#include "shell/IndexFile.h"

void PrintLinksLeftOut(const std::vector<std::string>& links, std::ostream& err) {
    if (links.empty())
        return;
    err << "warning: " << kLinksLeftOut << "\n";
    for (const std::string& link : links)
        err << "  " << link << "\n";
    err.flush();
}

int RenderSiteFolder(const std::string& indexFile, const std::string& outputFolder,
                     std::ostream& err) {
    const QString index = QString::fromStdString(indexFile);
    if (!CIndexFile::IsIndexFileName(index)) {
        err << "error: " << indexFile << " is not a site's index file (SITE.qor)" << std::endl;
        return 2;
    }
    CConsoleModalDriver messages(err);
    platform::InstallModalDriver(&messages);
    const publish::RenderResult result =
        publish::RenderSite(index, QString::fromStdString(outputFolder),
                            {platform::SiteAddressOf(index), platform::GetPayPalUrl()});
    // The driver is a local of this function, so it is uninstalled before it goes: a later message
    // box would otherwise reach a dead object.
    platform::InstallModalDriver(nullptr);
    for (const std::string& warning : result.warnings)
        err << "warning: " << warning << std::endl;
    PrintLinksLeftOut(result.links, err);
    if (!result.error.empty()) {
        err << "error: " << result.error << std::endl;
        return 2;
    }
    return 0;
}
