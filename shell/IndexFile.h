#pragma once

#include <QString>
#include <string>
#include <vector>

// The site's index file: "<FILELIST>", one page file name a line, in the
// order the pages were added, then "</FILELIST>".
class CIndexFile {
public:
    // Decided by the file name's extension alone: a site may well live in a
    // folder named "shop.qor".
    static bool IsIndexFileName(const QString& path);
    static bool IsPageFileName(const QString& path);

    // CIndexFileReader reads it.
    static bool Write(const QString& path, const std::vector<std::string>& pageFiles);
};
