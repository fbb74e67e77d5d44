/*
 * Runs a small pool of threads that take files from one bounded queue and write them. The queue,
 * the count of writes under way, the first failure and the stop flag are shared under mutex_.
 * Callers and writers wait on the same condition variable for different things, so each change
 * wakes them all. A failure is never cleared: later calls of Write and Finish throw it again.
 */
#include "publish/OutputQueue.h"

#include "publish/OutputFile.h"
#include "publish/PublishError.h"

#include <QByteArray>
#include <algorithm>

namespace {

// Files go into one folder, whose entries the system changes one at a
// time: more threads than this only wait for each other.
constexpr unsigned kMostThreads = 4;

} // namespace

COutputQueue::COutputQueue() {
    // hardware_concurrency() may answer 0 when the number is unknown; the clamp still gives one
    // thread.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads);
    for (unsigned i = 0; i < threads; ++i)
        threads_.emplace_back([this] { WriteFiles(); });
}

COutputQueue::~COutputQueue() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        waiting_.clear();
    }
    changed_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
}

void COutputQueue::Write(QString path, std::string bytes) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return waiting_.size() < kMostWaiting || !failure_.empty(); });
    ThrowFailure();
    waiting_.emplace_back(std::move(path), std::move(bytes));
    lock.unlock();
    changed_.notify_all();
}

void COutputQueue::Finish() {
    std::unique_lock<std::mutex> lock(mutex_);
    // An empty queue is not enough: a file already taken from it may still be being written, which
    // writing_ counts.
    changed_.wait(lock,
                  [this] { return (waiting_.empty() && writing_ == 0) || !failure_.empty(); });
    ThrowFailure();
}

void COutputQueue::WriteFiles() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        if (stopping_)
            return;
        auto [path, bytes] = std::move(waiting_.front());
        waiting_.pop_front();
        ++writing_;
        // The slow write runs without the lock, so other threads can queue and take files
        // meanwhile.
        lock.unlock();
        changed_.notify_all(); // room in the queue
        std::string error;
        try {
            WriteOutputFile(path, QByteArray::fromStdString(bytes));
        } catch (const CPublishError& failure) {
            error = failure.what();
        }
        lock.lock();
        --writing_;
        if (!error.empty() && failure_.empty())
            failure_ = error;
        changed_.notify_all();
    }
}

void COutputQueue::ThrowFailure() const {
    if (!failure_.empty())
        throw CPublishError(failure_);
}
