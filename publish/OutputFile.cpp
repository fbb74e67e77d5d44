#include "publish/OutputFile.h"

#include "publish/PublishError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cstdio>

namespace {

// A name beside the file that no other write of this or another process takes.
QString PartName(const QString& path) {
    static std::atomic<unsigned> written{0};
    return path + QString(".part-%1-%2").arg(QCoreApplication::applicationPid()).arg(++written);
}

// A new file at path holding the bytes, its folder made when missing.
bool WriteNewFile(const QString& path, const QByteArray& bytes) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

} // namespace

// The file replaces the old one whole, by a rename, so that nobody meets half
// a page. Unlike the site's own files, it is not synced to the disk: the web
// pages are made again from the site at any time, and a sync per file took
// longer than all the rest of a large site's render.
void WriteOutputFile(const QString& path, const QByteArray& bytes) {
    const QString part = PartName(path);
    if (!WriteNewFile(part, bytes) || std::rename(QFile::encodeName(part).constData(),
                                                  QFile::encodeName(path).constData()) != 0) {
        QFile::remove(part);
        throw CPublishError("cannot write " + path.toStdString());
    }
}
