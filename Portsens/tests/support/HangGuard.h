#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

// Ends the test process when what it guards has not returned long after any limit of the
// code under test: a call that hangs cannot be abandoned, and the test must still end.
class HangGuard {
public:
    HangGuard(std::string what, int limitMs);
    ~HangGuard();
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_returned;
    bool m_done = false;
    std::thread m_watch;
};
