#pragma once

#include <ostream>
#include <string>

// "webloom --render SITE.qor OUTDIR": makes the static web site of a saved
// site without a window. The site's address comes from the Hosting
// settings: SiteAddress, else the hosting service's address for the site;
// the basket's PayPal address from the setting Shop/PayPalUrl.
// Messages of the load, warnings and the error go to err. Answers 0 when
// the site was made, 2 (after "error: " and the reason) when the site could
// not be read or OUTDIR could not be written.
int RenderSiteFolder(const std::string& indexFile, const std::string& outputFolder,
                     std::ostream& err);
