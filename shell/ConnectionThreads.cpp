/*
 * Runs tasks on threads of their own and joins them later. An ending thread puts its id in ended_;
 * the next enqueue joins those, and shutdown waits for the rest. lock_ guards both containers.
 */
#include "shell/ConnectionThreads.h"

#include <system_error>

CConnectionThreads::~CConnectionThreads() {
    shutdown();
}

void CConnectionThreads::enqueue(std::function<void()> task) {
    {
        const std::lock_guard<std::mutex> lock(lock_);
        JoinEnded();
        try {
            // The lock is held until the thread is in threads_, so its id cannot reach ended_
            // before that entry exists. The lambda copies task, which leaves the original for the
            // fallback below.
            std::thread thread([this, task] {
                task();
                const std::lock_guard<std::mutex> lock(lock_);
                ended_.push_back(std::this_thread::get_id());
            });
            const std::thread::id id = thread.get_id();
            threads_.emplace(id, std::move(thread));
            return;
        } catch (const std::system_error&) {
            // No thread to be had: the task closes its socket, so it runs here.
        }
    }
    task();
}

void CConnectionThreads::shutdown() {
    std::map<std::thread::id, std::thread> running;
    {
        const std::lock_guard<std::mutex> lock(lock_);
        running.swap(threads_);
        ended_.clear();
    }
    // Joined without the lock, because an ending thread needs it to record its id; holding it here
    // would deadlock.
    for (auto& [id, thread] : running)
        thread.join();
}

void CConnectionThreads::JoinEnded() {
    for (const std::thread::id& id : ended_) {
        const auto found = threads_.find(id);
        if (found != threads_.end()) {
            found->second.join();
            threads_.erase(found);
        }
    }
    ended_.clear();
}
