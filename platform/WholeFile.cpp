/*
 * Reads and replaces files as a whole. Both ways of writing fill a temporary file first and put it
 * in place of the target only once every byte is accepted, so a failure before that leaves the old
 * file alone. The synced way leaves this to QSaveFile, the unsynced one does it by hand without
 * forcing the data to disk.
 */
#include "platform/WholeFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {
namespace {

constexpr std::size_t kReadSlack = 4096;

// A short write can leave error() at NoError, when errorString() would name no cause.
QString Reason(const QFileDevice& file) {
    return file.error() == QFileDevice::NoError ? QStringLiteral("not every byte was written")
                                                : file.errorString();
}

// QSaveFile::commit() in Qt 6.4 answers true even when writing out its buffer
// failed (a full disk), so the bytes are flushed and checked before it.
QString WriteSynced(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(bytes) != bytes.size() || !file.flush() ||
        file.error() != QFileDevice::NoError) {
        const QString error = Reason(file);
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

// A name beside the file that no other write of this or another process takes.
QString PartName(const QString& path) {
    // The process id separates processes and the atomic counter separates threads and repeated
    // writes within one.
    static std::atomic<unsigned> written{0};
    return path + QString(".part-%1-%2").arg(QCoreApplication::applicationPid()).arg(++written);
}

QString WriteUnsynced(const QString& path, const QByteArray& bytes) {
    const QString part = PartName(path);
    QFile file(part);
    // NewOnly makes open() fail if the name exists, so a leftover part file is never overwritten.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return file.errorString();
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    // The result of the write is kept in written, since closing can reset the file's error.
    QString error = written && file.error() == QFileDevice::NoError ? QString() : Reason(file);
    // rename() replaces an existing target in one step, whereas QFile::rename() refuses one.
    if (error.isEmpty() &&
        std::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) != 0)
        error = QString::fromLocal8Bit(std::strerror(errno));
    if (!error.isEmpty())
        QFile::remove(part);
    return error;
}

} // namespace

std::optional<std::string> ReadWholeFile(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return ReadWholeFile(file);
}

// Reads from the file's current position. The size is only a first guess: if it says 10 and 13
// bytes are there, the first read takes 10 and the loop appends 3.
std::optional<std::string> ReadWholeFile(QFile& file) {
    std::string bytes(static_cast<std::size_t>(std::max<qint64>(file.size(), 0)), '\0');
    const qint64 got = file.read(bytes.data(), static_cast<qint64>(bytes.size()));
    if (got < 0)
        return std::nullopt;
    // Cuts off the zero bytes left over when less was read than the size promised.
    bytes.resize(static_cast<std::size_t>(got));
    // The file may have grown since its size was read.
    char more[kReadSlack];
    for (qint64 extra; (extra = file.read(more, sizeof more)) != 0;) {
        if (extra < 0)
            return std::nullopt;
        bytes.append(more, static_cast<std::size_t>(extra));
    }
    return bytes;
}

QString WriteWholeFile(const QString& path, const QByteArray& bytes, Durability durability) {
    return durability == Durability::Synced ? WriteSynced(path, bytes) : WriteUnsynced(path, bytes);
}

} // namespace platform
