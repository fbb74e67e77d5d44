/*
 * Reads and writes one socket without blocking in recv or send: every wait goes through Wait,
 * which gives up at a deadline or at the stop event. read refills buffer_ when it is empty and
 * hands the bytes on while blankLine_ tracks the end of the head. Once headRead_ is set reading is
 * over for good, while write goes on until its own deadline. The object closes neither descriptor,
 * so both must stay open while it is in use.
 */
#include "shell/HeadOnlyStream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>

namespace {

void IpAndPort(const sockaddr_storage& address, std::string& ip, int& port) {
    char text[INET6_ADDRSTRLEN] = "";
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    // For any other address family ip becomes empty and port keeps the caller's value.
    ip = text;
}

} // namespace

CHeadOnlyStream::CHeadOnlyStream(int socket, int stopEvent, Clock::time_point headDeadline,
                                 Clock::time_point answerDeadline)
    : socket_(socket), stopEvent_(stopEvent), headDeadline_(headDeadline),
      answerDeadline_(answerDeadline) {}

bool CHeadOnlyStream::is_readable() const {
    // Buffered bytes count first: poll knows nothing of what recv has already taken from the
    // socket.
    return !headRead_ && (begin_ < end_ || Wait(POLLIN, headDeadline_));
}

bool CHeadOnlyStream::is_writable() const {
    return Wait(POLLOUT, answerDeadline_);
}

ssize_t CHeadOnlyStream::read(char* ptr, size_t size) {
    if (headRead_)
        return 0;
    while (begin_ == end_) {
        if (received_ >= kMaxHead || !Wait(POLLIN, headDeadline_))
            return -1;
        // Near the limit the room shrinks: with 32000 bytes received, at most 768 more are taken,
        // so received_ never passes kMaxHead.
        const std::size_t room = std::min(buffer_.size(), kMaxHead - received_);
        const ssize_t got = ::recv(socket_, buffer_.data(), room, MSG_DONTWAIT);
        if (got == 0)
            return 0;
        if (got < 0) {
            // The socket can turn out empty even after poll called it ready; waiting again is
            // bounded by the same deadline.
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                continue;
            return -1;
        }
        begin_ = 0;
        end_ = static_cast<std::size_t>(got);
        received_ += end_;
    }
    // Handed over byte by byte up to the blank line that ends the head, the
    // one cpp-httplib ends it at too.
    static const char kBlankLine[] = "\n\r\n";
    std::size_t count = 0;
    while (count < size && begin_ < end_ && !headRead_) {
        const char byte = buffer_[begin_++];
        ptr[count++] = byte;
        // For "\r\n\r\n" blankLine_ runs 0, 1, 2, 3. A mismatching '\n' may itself start the blank
        // line, so it counts as 1, not 0.
        if (byte == kBlankLine[blankLine_])
            headRead_ = ++blankLine_ == 3;
        else
            blankLine_ = byte == '\n' ? 1 : 0;
    }
    // Bytes that arrived behind the head are dropped.
    if (headRead_)
        begin_ = end_;
    return static_cast<ssize_t>(count);
}

ssize_t CHeadOnlyStream::write(const char* ptr, size_t size) {
    for (;;) {
        if (!Wait(POLLOUT, answerDeadline_))
            return -1;
        // Never blocks: a client that stops reading must not hold up a stop.
        const ssize_t sent = ::send(socket_, ptr, size, MSG_DONTWAIT | MSG_NOSIGNAL);
        // May be fewer bytes than size; the caller sends the rest.
        if (sent >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            return sent;
    }
}

void CHeadOnlyStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        IpAndPort(address, ip, port);
}

void CHeadOnlyStream::get_local_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        IpAndPort(address, ip, port);
}

bool CHeadOnlyStream::Wait(short events, Clock::time_point deadline) const {
    for (;;) {
        // Rounded up, so that a last fraction of a millisecond still counts as 1 and not as time
        // run out.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd wanted[2] = {{socket_, events, 0}, {stopEvent_, POLLIN, 0}};
        const int ready = ::poll(wanted, 2, static_cast<int>(left));
        if (ready < 0 && errno == EINTR)
            continue;
        // The stop event outranks a ready socket. It is only polled, never read, so it stays set
        // for other waits.
        if (ready < 0 || wanted[1].revents != 0)
            return false;
        // Errors and hang-ups count as ready too; the recv or send that follows reports them.
        // After a plain time-out the loop ends at the check of left.
        if (wanted[0].revents != 0)
            return true;
    }
}
