#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

namespace platform {

// SIGTERM, SIGINT and SIGHUP (a desktop logging out, systemd stopping the
// program, Ctrl+C, a terminal closed) call stop on the thread that made this,
// from its event loop, where anything may be done. The handler itself only
// writes a byte into a socket pair. A second signal before the first has been
// handled ends the program at once, the default way. One at a time; the
// default handling comes back when it goes.
class StopSignals {
public:
    explicit StopSignals(std::function<void()> stop);
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    int pair_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
    std::function<void()> stop_;
};

} // namespace platform
