#pragma once

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// The preview server's HTTP side: cpp-httplib's server with one request to
// a connection, whose head must come within a few seconds and whose body is
// never read, each connection on a thread of its own. Stopping it waits for
// no client, and works however soon after starting.
class CPreviewHttpServer : public httplib::Server {
public:
    CPreviewHttpServer();
    ~CPreviewHttpServer() override;
    CPreviewHttpServer(const CPreviewHttpServer&) = delete;
    CPreviewHttpServer& operator=(const CPreviewHttpServer&) = delete;

    // Serves, from a thread of its own, the port bind_to_any_port() has
    // bound; returns once the server runs, as until then stop() would do
    // nothing.
    void Start();
    // Ends every connection at once, then the serving.
    void Stop();

private:
    // cpp-httplib's own hook for each accepted connection, the one its TLS
    // server overrides too.
    bool process_and_close_socket(socket_t sock) override;

    int stopEvent_ = -1; // an eventfd, set once to end every connection
    std::atomic<int> connections_{0};
    std::thread thread_;
    std::mutex runLock_;
    std::condition_variable runChanged_;
    bool running_ = false; // or done: listening has begun or will not
};
