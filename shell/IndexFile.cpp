/*
 * Builds a site's index file as one text for CSiteFileWriter to write, and tells index files from
 * page files by their last extension, matched with case: "shop.QOR" is neither.
 */
#include "shell/IndexFile.h"

#include "shell/SiteFileWriter.h"

#include <QFile>
#include <QFileInfo>

bool CIndexFile::Write(const QString& path, const std::vector<std::string>& pageFiles) {
    std::string text = "<FILELIST>\n";
    for (const std::string& file : pageFiles)
        text += file + "\n";
    text += "</FILELIST>\n";
    return CSiteFileWriter::Write(path, text);
}

bool CIndexFile::IsIndexFileName(const QString& path) {
    return QFileInfo(path).suffix() == "qor";
}

bool CIndexFile::IsPageFileName(const QString& path) {
    return QFileInfo(path).suffix() == "xml";
}
