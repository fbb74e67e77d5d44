/*
 * Makes writes in a folder fail for want of space, in one of two ways settled in the constructor:
 * a small mounted tmpfs filled by a filler file, or a limit on file size for the whole process.
 * Fill and Free follow mounted_ and limited_, and the destructor frees before it unmounts.
 */
#include "tests/support/FullDisk.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <csignal>
#include <sys/mount.h>
#include <unistd.h>

namespace {

constexpr const char* kFiller = ".filler";

} // namespace

FullDisk::FullDisk(const QString& folder) : folder_(folder) {
    QDir().mkpath(folder_);
    if (geteuid() == 0)
        mounted_ = mount("tmpfs", QFile::encodeName(folder_).constData(), "tmpfs", 0,
                         "size=2m,mode=0755") == 0;
}

FullDisk::~FullDisk() {
    Free();
    // Detaching works even while a file in the folder is still open.
    if (mounted_)
        umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
}

void FullDisk::Fill(qint64 roomLeft) {
    if (mounted_) {
        QFile filler(QDir(folder_).filePath(kFiller));
        if (!filler.open(QIODevice::Append | QIODevice::Unbuffered))
            return;
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
        // What a block leaves free still holds small files: fill it byte by byte.
        while (filler.write("x", 1) == 1) {
        }
        if (roomLeft > 0)
            filler.resize(std::max<qint64>(0, filler.size() - roomLeft));
        return;
    }
    // A second call would save the lowered limit as oldLimit_, and Free could then not restore the
    // real one.
    if (limited_)
        return;
    // Past the limit a write fails with EFBIG instead of raising SIGXFSZ.
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &oldLimit_);
    rlimit limit = oldLimit_;
    // Only the soft limit changes, so Free may raise it again without being root. Fill(0) sets 1
    // byte.
    limit.rlim_cur = std::max<rlim_t>(1, static_cast<rlim_t>(roomLeft));
    limited_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

void FullDisk::Free() {
    if (mounted_)
        QFile::remove(QDir(folder_).filePath(kFiller));
    if (limited_) {
        setrlimit(RLIMIT_FSIZE, &oldLimit_);
        limited_ = false;
    }
}
