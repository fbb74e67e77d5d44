#pragma once

#include <httplib.h>

#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

// How the preview server runs its connections: each on a thread of its own,
// so that clients slow to send their requests never keep the browser
// waiting behind them. How many there are at once is up to the server.
class CConnectionThreads : public httplib::TaskQueue {
public:
    CConnectionThreads() = default;
    ~CConnectionThreads() override;
    CConnectionThreads(const CConnectionThreads&) = delete;
    CConnectionThreads& operator=(const CConnectionThreads&) = delete;

    void enqueue(std::function<void()> task) override;
    // Waits for every connection to end.
    void shutdown() override;

private:
    // With lock_ held.
    void JoinEnded();

    std::mutex lock_;
    std::map<std::thread::id, std::thread> threads_;
    std::vector<std::thread::id> ended_; // their threads are done with lock_
};
