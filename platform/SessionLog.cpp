#include "platform/SessionLog.h"

#include "platform/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>

namespace platform {
namespace {

QString& MarkerPath() {
    static QString path;
    return path;
}

// A killed run whose parent has not reaped it yet still has a process
// entry, as a zombie: that run has ended all the same.
bool IsRunning(qint64 pid) {
    if (pid <= 0)
        return false;
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray line = stat.readAll();
        const int end = line.lastIndexOf(')');
        return end >= 0 && line.mid(end + 2, 1) != "Z";
    }
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// The run the marker names ended without removing it. A run still going (a
// second window of the program) is no crash.
bool LastRunEndedUncleanly(const QString& marker) {
    QFile file(marker);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 pid = file.readAll().trimmed().toLongLong();
    return pid != QCoreApplication::applicationPid() && !IsRunning(pid);
}

} // namespace

void OpenSessionLog(const QString& path) {
    const QString marker = path + ".running";
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (LastRunEndedUncleanly(marker) && QFileInfo::exists(path)) {
        const QString previous = QFileInfo(path).dir().filePath("pxlog-previous.txt");
        QFile::remove(previous);
        QFile::copy(path, previous);
    }
    OpenLog(path);
    QFile file(marker);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QByteArray::number(QCoreApplication::applicationPid()));
    MarkerPath() = marker;
}

void CloseSessionLog() {
    CloseLog();
    if (!MarkerPath().isEmpty())
        QFile::remove(MarkerPath());
    MarkerPath().clear();
}

} // namespace platform
