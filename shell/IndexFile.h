#pragma once

#include <QString>
#include <string>
#include <vector>

// The site's index file: "<FILELIST>", one page file name a line, in the
// order the pages were added, then "</FILELIST>".
class CIndexFile {
public:
    struct Contents {
        bool opened = false;
        bool validStart = false; // the first line was "<FILELIST>"
        bool ended = false;      // "</FILELIST>" was met
        std::vector<std::string> lines;
    };

    // Decided by the file name's extension alone: a site may well live in a
    // folder named "shop.qor".
    static bool IsIndexFileName(const QString& path);
    static bool IsPageFileName(const QString& path);

    static bool Write(const QString& path, const std::vector<std::string>& pageFiles);
    // Reading stops at "</FILELIST>", at the end of the file, or at a line
    // longer than the format allows.
    static Contents Read(const QString& path);
};
