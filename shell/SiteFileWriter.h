#pragma once

#include <QString>
#include <string>

// Writes a site file whole: into a temporary file beside it, renamed over the
// old one, so that a failed save never leaves half a page. A failure is told
// to the user, naming the file.
class CSiteFileWriter {
public:
    // text uses "\n" line ends; the file gets CR LF.
    static bool Write(const QString& path, const std::string& text);
};
