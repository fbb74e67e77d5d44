#include "publish/OutputFile.h"

#include "platform/WholeFile.h"
#include "publish/PublishError.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

// Not synced to the disk: the web pages are made again from the site at any
// time, and a sync per file took longer than all the rest of a large site's
// render.
void WriteOutputFile(const QString& path, const QByteArray& bytes) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw CPublishError("cannot write " + path.toStdString());
    const QString error = platform::WriteWholeFile(path, bytes, platform::Durability::Unsynced);
    if (!error.isEmpty())
        throw CPublishError("cannot write " + path.toStdString() + ": " + error.toStdString());
}

std::string ContentHash(const QByteArray& bytes) {
    return DigestHash(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
}

std::string DigestHash(const QByteArray& sha256) {
    return sha256.toHex().left(8).toStdString();
}
