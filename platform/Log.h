#pragma once

#include <QString>
#include <string>

namespace platform {

// The diagnostic log: a plain-text file truncated at every start. When it
// cannot be opened, logging is silently off.
QString DefaultLogPath();
void OpenLog(const QString& path);
void CloseLog();
void WriteLog(const std::string& text);
// Whether a line written now would be kept: lines written for every
// element are not even made while the log is off.
bool LogIsOn();
void WriteLog(const QString& text);
void WriteLog(const char* text);

// While one lives, nothing is logged: for work done behind the user's back
// (a recovery copy), whose lines would only bury the ones that matter.
class QuietLog {
public:
    QuietLog();
    ~QuietLog();
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
};

} // namespace platform
