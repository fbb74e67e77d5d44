/*
 * Vets names typed for pages and sites: one test looks at the characters, a conversion gives the
 * NAME, and another test compares the file it would take with the site's own.
 */
#include "shell/PageNames.h"

#include "model/Screen.h"
#include "shell/SiteQueries.h"

#include <QString>
#include <algorithm>

bool IsNameText(const std::string& typed) {
    return std::all_of(typed.begin(), typed.end(), [](char each) {
        // The bytes of a UTF-8 letter such as é are 128 or more as unsigned, so they match no
        // range.
        const auto c = static_cast<unsigned char>(each);
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == ' ' || c == '-' || c == '_';
    });
}

std::string PageNameOf(std::string typed) {
    std::replace(typed.begin(), typed.end(), ' ', '_');
    return typed;
}

bool IsReservedPageName(const ISiteQueries& site, const std::string& name) {
    // Stands when there is no bar, or its VALUE is empty.
    std::string navigationFile = "stdmain1_nav.xml";
    if (CScreen* bar = site.FindInSite("stdmain1_nav")) {
        if (!bar->GetAttribute("VALUE").empty())
            navigationFile = bar->GetAttribute("VALUE");
    }
    const QString file = QString::fromStdString(name + ".xml");
    return file.compare("CatalogueData.xml", Qt::CaseInsensitive) == 0 ||
           file.compare(QString::fromStdString(navigationFile), Qt::CaseInsensitive) == 0;
}
