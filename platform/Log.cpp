/*
 * Appends lines to one process-wide stream, which OpenLog must open first. Text of any type ends
 * in the std::string form of WriteLog, which drops it unless the stream is open and no QuietLog is
 * alive.
 */
#include "platform/Log.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <fstream>

namespace platform {
namespace {

std::ofstream& LogStream() {
    static std::ofstream stream;
    return stream;
}

// A count, not a flag, so QuietLogs can nest: with two alive it is 2, and ending one leaves 1,
// still quiet.
int& QuietDepth() {
    static int depth = 0;
    return depth;
}

} // namespace

QString DefaultLogPath() {
    const QString overridden = qEnvironmentVariable("WEBLOOM_LOG");
    if (!overridden.isEmpty())
        return overridden;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return folder + "/pxlog.txt";
}

void OpenLog(const QString& path) {
    CloseLog();
    QDir().mkpath(QFileInfo(path).absolutePath());
    LogStream().open(path.toStdString(), std::ios::out | std::ios::trunc | std::ios::binary);
}

void CloseLog() {
    if (LogStream().is_open())
        LogStream().close();
    // Runs even when nothing was open, since a failed open leaves error bits too.
    LogStream().clear();
}

bool LogIsOn() {
    return LogStream().is_open() && QuietDepth() == 0;
}

void WriteLog(const std::string& text) {
    if (!LogIsOn())
        return;
    std::ofstream& stream = LogStream();
    stream << text << '\n';
    // Flushed line by line, so a crash does not lose lines still in the stream's buffer.
    stream.flush();
}

QuietLog::QuietLog() {
    ++QuietDepth();
}

QuietLog::~QuietLog() {
    --QuietDepth();
}

void WriteLog(const QString& text) {
    WriteLog(text.toStdString());
}

void WriteLog(const char* text) {
    WriteLog(std::string(text));
}

} // namespace platform
