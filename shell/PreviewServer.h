#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Request;
class Response;
class Server;
} // namespace httplib

// Serves the web pages made from a site to this computer's browser: one
// folder, on 127.0.0.1 at a free port, from a thread of its own. Nothing
// outside that folder is ever served. The port stays while the server runs,
// so that a browser showing the site can simply reload after the folder has
// been replaced.
class CPreviewServer {
public:
    CPreviewServer();
    ~CPreviewServer();
    CPreviewServer(const CPreviewServer&) = delete;
    CPreviewServer& operator=(const CPreviewServer&) = delete;

    // Serves root from now on, starting the server if it is not running;
    // false when no port could be had.
    bool Serve(const std::string& root);
    void Stop();
    // "http://127.0.0.1:PORT/", or "" while stopped.
    std::string Address() const;

private:
    void Answer(const httplib::Request& request, httplib::Response& response);
    std::string Root() const;

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex rootLock_; // the serving thread reads root_
    std::string root_;            // canonical; "" when it could not be resolved
};
