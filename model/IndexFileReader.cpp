#include "model/IndexFileReader.h"

#include <QFile>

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

CIndexFileReader::Contents CIndexFileReader::Read(const QString& path) {
    Contents contents;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        contents.error = file.errorString();
        return contents;
    }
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
