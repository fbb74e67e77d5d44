#pragma once

#include <ostream>
#include <string>
#include <vector>

// The warning that names the site's files left out for being symbolic
// links, one a line after it, each after two spaces.
constexpr char kLinksLeftOut[] =
    "these files of the site are links to other files, and are left out:";

void PrintLinksLeftOut(const std::vector<std::string>& links, std::ostream& err);

// "webloom --render SITE.qor OUTDIR": makes the static web site of a saved
// site without a window. The site's address comes from the Hosting
// settings: SiteAddress, else the hosting service's address for the site;
// the basket's PayPal address from the setting Shop/PayPalUrl.
// Messages of the load, warnings and the error go to err. Answers 0 when
// the site was made, 2 (after "error: " and the reason) when the site could
// not be read or OUTDIR could not be written.
int RenderSiteFolder(const std::string& indexFile, const std::string& outputFolder,
                     std::ostream& err);
