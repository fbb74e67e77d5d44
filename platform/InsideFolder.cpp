/*
 * Walks a relative path one part at a time, opening each part against the descriptor of the folder
 * before it, so that renaming or swapping a folder already passed has no effect. Descriptor owns
 * the folder in hand and then the file, and closes them on every early return. Once fstat has
 * shown a regular file, ownership passes to the caller's QFile.
 */
#include "platform/InsideFolder.h"

#include <QFile>
#include <QStringList>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {
namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    int Release() { return std::exchange(fd_, -1); }
    void Reset(int fd) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

// Called after an open has failed, to tell Link from Failed: with O_DIRECTORY and O_NOFOLLOW
// together, errno for a link may be ENOTDIR, as for an ordinary file.
bool IsLinkAt(int folder, const QByteArray& name) {
    struct stat status {};
    return ::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISLNK(status.st_mode);
}

} // namespace

OpenedInside OpenInsideFolder(const QString& folder, const QString& relativePath, QFile& file,
                              int* error) {
    const auto failed = [error](int code) {
        if (error)
            *error = code;
        return OpenedInside::Failed;
    };
    // Empty parts are dropped, so "/a//b" means "a/b" below folder, not an absolute path.
    const QStringList parts = relativePath.split('/', Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.contains("..") || parts.contains("."))
        return failed(EINVAL);
    // The folder itself is the user's choice, wherever it lies.
    Descriptor at(
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (at.Get() < 0)
        return failed(errno);
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const QByteArray name = QFile::encodeName(parts[i]);
        const int next =
            ::openat(at.Get(), name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0)
            return IsLinkAt(at.Get(), name) ? OpenedInside::Link : failed(errno);
        at.Reset(next);
    }
    const QByteArray name = QFile::encodeName(parts.last());
    // Not blocking: a named pipe would otherwise wait for a writer.
    Descriptor opened(::openat(at.Get(), name.constData(),
                               O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (opened.Get() < 0)
        return IsLinkAt(at.Get(), name) ? OpenedInside::Link : failed(errno);
    struct stat status {};
    if (::fstat(opened.Get(), &status) != 0)
        return failed(errno);
    if (!S_ISREG(status.st_mode))
        return failed(S_ISDIR(status.st_mode) ? EISDIR : EINVAL);
    // O_NONBLOCK was wanted for the opening alone; it is cleared before the descriptor is handed
    // on.
    const int flags = ::fcntl(opened.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(opened.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return failed(errno);
    if (!file.open(opened.Get(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return failed(EIO);
    // The QFile closes the descriptor from here on. Without the release it would be closed twice,
    // the second time perhaps under a number already reused.
    opened.Release();
    return OpenedInside::File;
}

} // namespace platform
