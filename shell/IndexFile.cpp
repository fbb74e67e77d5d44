#include "shell/IndexFile.h"

#include "shell/SiteFileWriter.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr qint64 kLongestLine = 259;

// The next line without its line end; false at the end of the file or at a
// line that is too long.
bool ReadLine(QFile& file, std::string& line) {
    if (file.atEnd())
        return false;
    QByteArray bytes = file.readLine(kLongestLine + 3);
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    else if (!file.atEnd())
        return false;
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    if (bytes.size() > kLongestLine)
        return false;
    line = bytes.toStdString();
    return true;
}

} // namespace

bool CIndexFile::Write(const QString& path, const std::vector<std::string>& pageFiles) {
    std::string text = "<FILELIST>\n";
    for (const std::string& file : pageFiles)
        text += file + "\n";
    text += "</FILELIST>\n";
    return CSiteFileWriter::Write(path, text);
}

CIndexFile::Contents CIndexFile::Read(const QString& path) {
    Contents contents;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return contents;
    contents.opened = true;
    std::string line;
    if (!ReadLine(file, line) || line != "<FILELIST>")
        return contents;
    contents.validStart = true;
    while (ReadLine(file, line)) {
        if (line == "</FILELIST>") {
            contents.ended = true;
            break;
        }
        contents.lines.push_back(line);
    }
    return contents;
}

bool CIndexFile::IsIndexFileName(const QString& path) {
    return QFileInfo(path).suffix() == "qor";
}

bool CIndexFile::IsPageFileName(const QString& path) {
    return QFileInfo(path).suffix() == "xml";
}
