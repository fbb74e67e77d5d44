/*
 * Opens a blocking loopback socket and lets a test watch how a server reacts to raw bytes. Each
 * wait goes through PollFor, so a silent server costs the guard time and not a hung test. A failed
 * connect leaves fd_ at -1, which poll() ignores: Send and Wait then return false and Receive an
 * empty string, after their waiting time.
 */
#include "tests/support/RawConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace {

// poll() for one socket, repeated after signals; the events that came, or 0.
short PollFor(int fd, short events, std::chrono::milliseconds guard) {
    pollfd wanted{fd, events, 0};
    int ready = 0;
    do
        ready = ::poll(&wanted, 1, static_cast<int>(guard.count()));
    while (ready < 0 && errno == EINTR);
    // A timeout and a failed poll() both give 0, so callers test one value only.
    return ready > 0 ? wanted.revents : 0;
}

} // namespace

RawConnection::RawConnection(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd_);
        // Marks the connection as absent for Connected and keeps the destructor from closing the
        // descriptor twice.
        fd_ = -1;
    }
}

RawConnection::~RawConnection() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool RawConnection::Send(const std::string& bytes) {
    for (std::size_t sent = 0; sent < bytes.size();) {
        // A server that has answered or gone is sent nothing more.
        const short events = PollFor(fd_, POLLIN | POLLOUT, std::chrono::seconds(10));
        if (!(events & POLLOUT) || (events & (POLLIN | POLLERR | POLLHUP)))
            return false;
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE
        // that would end the test program.
        const ssize_t n =
            ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        // A partial send advances by what was taken; EAGAIN and EINTR advance by nothing, and the
        // loop polls again.
        sent += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    return true;
}

bool RawConnection::Wait(std::chrono::milliseconds guard) {
    return PollFor(fd_, POLLIN, guard) != 0;
}

std::string RawConnection::Receive(std::chrono::milliseconds guard) {
    const auto end = std::chrono::steady_clock::now() + guard;
    std::string answer;
    char buffer[4096];
    for (;;) {
        // The guard covers the whole answer, so each round waits only for the time that is left.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !PollFor(fd_, POLLIN, left))
            return answer;
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n <= 0)
            return answer; // closed, or reset after the answer
        answer.append(buffer, static_cast<std::size_t>(n));
    }
}

int RawConnection::Status(const std::string& answer) {
    if (answer.rfind("HTTP/1.", 0) != 0 || answer.size() < 12)
        return 0;
    // In "HTTP/1.1 200 OK" the code starts at index 9, after eight characters of version and a
    // space; the size check above guarantees the three characters.
    return std::stoi(answer.substr(9, 3));
}
