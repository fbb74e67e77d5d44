/*
 * Carries bytes over a Unix stream socket, with its waits bounded by the caller's deadline. After
 * connect the descriptor is non-blocking, so write and read try the system call first and poll in
 * wait only when it would block. m_fd is -1 while there is no connection, and both then fail at
 * once. A failed write or read leaves the descriptor open until the next connect or the destructor
 * closes it.
 */
#include "BusSocket.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace portsens {

namespace {

constexpr qsizetype kReadChunk = 64 * 1024;

// At least a millisecond while any time is left, since 0 would mean no limit.
timeval remaining(const QDeadlineTimer& deadline) {
    const qint64 ms = qMax<qint64>(1, deadline.remainingTime());
    // 2500 ms become 2 s and 500000 µs.
    return timeval{time_t(ms / 1000), suseconds_t(ms % 1000 * 1000)};
}

} // namespace

BusSocket::~BusSocket() {
    close();
}

void BusSocket::close() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool BusSocket::connect(const BusAddress::Socket& socket, const QDeadlineTimer& deadline) {
    close();
    // Zeroed, which supplies the NUL before an abstract name and the one after a path.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const qsizetype offset = socket.abstract ? 1 : 0; // abstract names start with a NUL
    // File system paths need room for their terminating NUL.
    const qsizetype room = qsizetype(sizeof address.sun_path) - offset - (socket.abstract ? 0 : 1);
    if (socket.name.isEmpty() || socket.name.size() > room || deadline.hasExpired())
        return false;
    std::memcpy(address.sun_path + offset, socket.name.constData(), size_t(socket.name.size()));
    // The length tells where an abstract name ends, as NULs count in it. The path "/run/bus" adds
    // 8 + 1 bytes to the offset of sun_path, the abstract name "bus" 1 + 3.
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + offset + socket.name.size() +
                                  (socket.abstract ? 0 : 1));

    m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0)
        return false;
    // A bus whose backlog is full keeps a connect waiting; the send time-out bounds that.
    int result = -1;
    do {
        // Set anew on each round, so that a connect interrupted by a signal gets only the time
        // still left.
        const timeval timeout = remaining(deadline);
        if (::setsockopt(m_fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout) != 0)
            break;
        result = ::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), length);
    } while (result != 0 && errno == EINTR && !deadline.hasExpired());
    // Made non-blocking only now: the connect above has to be able to wait for room in the
    // backlog.
    const int flags = result == 0 ? ::fcntl(m_fd, F_GETFL) : -1;
    if (flags < 0 || ::fcntl(m_fd, F_SETFL, flags | O_NONBLOCK) != 0) {
        close();
        return false;
    }
    return true;
}

bool BusSocket::wait(short events, const QDeadlineTimer& deadline) {
    for (;;) {
        pollfd entry{m_fd, events, 0};
        // The time left is worked out on each pass, so repeated signals cannot stretch the wait.
        const int ready = ::poll(&entry, 1, int(qMax<qint64>(0, deadline.remainingTime())));
        if (ready > 0)
            return true; // errors and hang-ups show in the read or write that follows
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

bool BusSocket::write(const QByteArray& bytes, const QDeadlineTimer& deadline) {
    qsizetype written = 0;
    while (m_fd >= 0 && written < bytes.size()) {
        // No SIGPIPE for the host when the bus goes away.
        const ssize_t sent =
            ::send(m_fd, bytes.constData() + written, size_t(bytes.size() - written), MSG_NOSIGNAL);
        if (sent > 0) {
            // A send may take only part of the bytes; the next one goes on from there.
            written += sent;
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent == 0 || (errno != EAGAIN && errno != EWOULDBLOCK) || !wait(POLLOUT, deadline))
            return false;
    }
    // Empty input sends nothing and succeeds as long as there is a connection.
    return m_fd >= 0;
}

bool BusSocket::read(QByteArray& buffer, const QDeadlineTimer& deadline) {
    if (m_fd < 0)
        return false;
    const qsizetype start = buffer.size();
    for (;;) {
        buffer.resize(start + kReadChunk);
        const ssize_t received = ::recv(m_fd, buffer.data() + start, size_t(kReadChunk), 0);
        // Cuts the buffer back to what arrived; on an error, -1 counts as 0 and the earlier
        // contents remain.
        buffer.resize(start + qMax<ssize_t>(0, received));
        if (received > 0)
            return true;
        if (received == 0)
            return false;
        if (errno == EINTR)
            continue;
        if ((errno != EAGAIN && errno != EWOULDBLOCK) || !wait(POLLIN, deadline))
            return false;
    }
}

} // namespace portsens
