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
void WriteLog(const QString& text);
void WriteLog(const char* text);

} // namespace platform
