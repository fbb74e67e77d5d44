#pragma once

#include <httplib.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <string>

// One connection of the preview server as cpp-httplib reads and writes it.
// Only the head of one request is ever read from it, and only until a
// deadline for the whole head, however slowly it trickles in: past the blank
// line it reads as ended, so no body is ever taken in. Nothing waits once the
// server's stop event is set.
class CHeadOnlyStream : public httplib::Stream {
public:
    using Clock = std::chrono::steady_clock;

    // socket and stopEvent stay their owner's. The head must be in by
    // headDeadline and the answer out by answerDeadline.
    CHeadOnlyStream(int socket, int stopEvent, Clock::time_point headDeadline,
                    Clock::time_point answerDeadline);

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    int socket() const override { return socket_; }

private:
    // A head longer than this is not read to its end.
    static constexpr std::size_t kMaxHead = 32 * 1024;

    // Whether the socket is ready for events before deadline, the stop event
    // unset.
    bool Wait(short events, Clock::time_point deadline) const;

    int socket_;
    int stopEvent_;
    Clock::time_point headDeadline_;
    Clock::time_point answerDeadline_;
    std::array<char, 4096> buffer_{};
    std::size_t begin_ = 0; // what is in buffer_ and not yet read
    std::size_t end_ = 0;
    std::size_t received_ = 0;
    std::size_t blankLine_ = 0; // how much of "\n\r\n" the last bytes read match
    bool headRead_ = false;
};
