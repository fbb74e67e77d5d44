#pragma once

#include <QString>
#include <string>
#include <vector>

// Reads a site's index file: "<FILELIST>", one page file name a line, in the
// order the pages were added, then "</FILELIST>". The program and the web
// pages made from a site read it alike.
class CIndexFileReader {
public:
    struct Contents {
        bool opened = false;
        QString error;           // why it could not be opened
        bool validStart = false; // the first line was "<FILELIST>"
        bool ended = false;      // "</FILELIST>" was met
        std::vector<std::string> lines;
    };

    // Reading stops at "</FILELIST>", at the end of the file, or at a line
    // longer than the format allows.
    static Contents Read(const QString& path);
};
