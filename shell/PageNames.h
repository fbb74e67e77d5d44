#pragma once

#include <string>

class ISiteQueries;

// The naming rules that New Page and Rename Page share.

// Whether every character of a typed page or site name is one a name may
// hold: letters, digits, spaces, hyphens and underscores.
bool IsNameText(const std::string& typed);
// The page's NAME for a typed name: its spaces made underscores. Two typed
// names that give the same NAME would share one page file.
std::string PageNameOf(std::string typed);
// Whether a page called name would take a file the site keeps for itself
// (the catalogue's, the navigation bar's), whatever the letter case: on many
// disks and web hosts CatalogueData.xml and catalogueData.xml are one file.
bool IsReservedPageName(const ISiteQueries& site, const std::string& name);
