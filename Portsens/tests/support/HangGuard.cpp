/*
 * A watch thread waits until the destructor reports the end of the guarded scope or the limit
 * passes, and in the latter case ends the process.
 */
#include "HangGuard.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

// The thread is the last member, so the mutex, condition and flag exist before it uses them.
HangGuard::HangGuard(std::string what, int limitMs)
    : m_watch([this, what = std::move(what), limitMs] {
          std::unique_lock<std::mutex> lock(m_mutex);
          if (m_returned.wait_for(lock, std::chrono::milliseconds(limitMs),
                                  [this] { return m_done; }))
              return;
          std::fprintf(stderr, "FAILED: %s did not return within %d ms\n", what.c_str(), limitMs);
          std::fflush(stderr);
          // Skips destructors and exit handlers, which might wait for the hung call.
          std::_Exit(EXIT_FAILURE);
      }) {}

HangGuard::~HangGuard() {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_done = true;
    }
    m_returned.notify_one();
    m_watch.join();
}
