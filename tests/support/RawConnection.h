#pragma once

#include <chrono>
#include <string>

// One TCP connection to 127.0.0.1 that sends exactly the bytes it is given,
// when it is given them: the clients a browser never is, such as one that
// sends its request a byte at a time or a body nobody asked for.
class RawConnection {
public:
    explicit RawConnection(int port);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Connected() const { return fd_ >= 0; }
    // Sends all of bytes unless the server answers, closes or resets the
    // connection first; false then.
    bool Send(const std::string& bytes);
    // Waits up to guard for the server to answer or close: false when it did
    // neither.
    bool Wait(std::chrono::milliseconds guard);
    // What the server sends until it closes; gives up after guard.
    std::string Receive(std::chrono::milliseconds guard = std::chrono::seconds(10));

    // The status code of an answer, or 0 when there is none.
    static int Status(const std::string& answer);

private:
    int fd_ = -1;
};
