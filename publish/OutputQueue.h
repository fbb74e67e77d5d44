#pragma once

#include <QString>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Writes output files on threads of their own while the caller makes the
// next: handing a large site's pages to the system is a third of its render.
// Only a few files wait at a time, so that memory stays bounded however
// large the site.
class COutputQueue {
public:
    COutputQueue();
    // Waits for the writes under way; files still waiting are not written.
    ~COutputQueue();
    COutputQueue(const COutputQueue&) = delete;
    COutputQueue& operator=(const COutputQueue&) = delete;

    // Waits while the queue is full. Throws CPublishError when an earlier
    // write failed.
    void Write(QString path, std::string bytes);
    // Waits until every file is written; throws CPublishError for the first
    // that could not be.
    void Finish();

private:
    static constexpr std::size_t kMostWaiting = 16;

    void WriteFiles();
    // With the lock held.
    void ThrowFailure() const;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::pair<QString, std::string>> waiting_;
    std::size_t writing_ = 0;
    std::string failure_; // the first write's error, "" while all went well
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};
