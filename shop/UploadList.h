#pragma once

#include <string>
#include <vector>

// What an upload sends: one local file and the name it gets on the server.
struct UploadItem {
    std::string localPath;
    std::string remoteName;
};

struct UploadList {
    std::vector<UploadItem> items;
    // A folder listing that broke off before its end: some files are missing
    // from the list ("File System Error" in the program).
    bool pagesBrokenOff = false;
    bool imagesBrokenOff = false;
    bool webPagesBrokenOff = false;
    // Entries left out for being symbolic links, by their place in the site
    // folder ("images/logo.gif"): wherever a link leads, it is never sent.
    std::vector<std::string> links;
};

// Every "*.xml" entry of the site folder under its own name, then every entry
// of its images folder as "images/" + name, each in the order the folder lists
// them. A sub-folder is listed like a file (and fails when sent); a missing
// images folder gives no pictures. Symbolic links go to links instead, the
// images folder too ("images").
UploadList ListUploadFiles(const std::string& siteFolder);

// Drops the site folder's page files that its index no longer lists: a
// deleted page's file stays in the folder but is not published. A page file
// is an XML file whose first element is PAGE; the other XML files (the
// navigation bars) stay in the list.
void DropUnlistedPages(const std::vector<std::string>& listedPages, UploadList& list);

// Adds every file below the folder of the site's web pages, under its name
// relative to that folder ("index.html", "assets/site.css"), sorted by name
// so that an upload always sends them in the same order.
void AddWebPages(const std::string& pagesFolder, UploadList& list);
