#include "shell/PreviewHttpServer.h"

#include "shell/ConnectionThreads.h"
#include "shell/HeadOnlyStream.h"

#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>

namespace {

// A browser sends its request at once; anything slower is not a browser.
constexpr std::chrono::seconds kHeadTime(3);
constexpr std::chrono::seconds kAnswerTime(30);
// Far more than a browser opens; beyond it connections are closed unread.
constexpr int kMaxConnections = 256;

} // namespace

CPreviewHttpServer::CPreviewHttpServer() : stopEvent_(::eventfd(0, EFD_CLOEXEC)) {
    // cpp-httplib asks for its task queue only once it has marked itself
    // running, from when on stop() works: what Start waits for.
    new_task_queue = [this] {
        {
            const std::lock_guard<std::mutex> lock(runLock_);
            running_ = true;
        }
        runChanged_.notify_all();
        return new CConnectionThreads;
    };
}

CPreviewHttpServer::~CPreviewHttpServer() {
    Stop();
    if (stopEvent_ >= 0)
        ::close(stopEvent_);
}

void CPreviewHttpServer::Start() {
    // cpp-httplib listens with a backlog of 5, so that connections beyond that
    // at once wait a second for the system to retry them: a browser alone
    // opens six.
    ::listen(svr_sock_, SOMAXCONN);
    thread_ = std::thread([this] {
        listen_after_bind();
        { // nor must Start wait when listening ended at once
            const std::lock_guard<std::mutex> lock(runLock_);
            running_ = true;
        }
        runChanged_.notify_all();
    });
    std::unique_lock<std::mutex> lock(runLock_);
    runChanged_.wait(lock, [this] { return running_; });
}

void CPreviewHttpServer::Stop() {
    if (!thread_.joinable())
        return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(stopEvent_, &one, sizeof one);
    stop();
    thread_.join();
}

bool CPreviewHttpServer::process_and_close_socket(socket_t sock) {
    const auto accepted = CHeadOnlyStream::Clock::now();
    if (connections_.fetch_add(1) < kMaxConnections) {
        // One request a connection, so that its deadlines bound the connection.
        CHeadOnlyStream stream(sock, stopEvent_, accepted + kHeadTime, accepted + kAnswerTime);
        bool closed = false;
        process_request(stream, true, closed, nullptr);
    }
    connections_.fetch_sub(1);
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return true;
}
