#pragma once

#include <memory>
#include <mutex>
#include <string>

class CPreviewHttpServer;

namespace httplib {
class Request;
class Response;
} // namespace httplib

// Serves the web pages made from a site to this computer's browser: one
// folder, on 127.0.0.1 at a free port, from threads of its own. Nothing
// outside that folder is ever served, and only what a browser asks for a page
// is answered: other programs on this computer can neither slow the browser's
// pages down nor make the server hold on to what they send. The port stays
// while the server runs, so that a browser showing the site can simply reload
// after the folder has been replaced.
class CPreviewServer {
public:
    CPreviewServer();
    ~CPreviewServer();
    CPreviewServer(const CPreviewServer&) = delete;
    CPreviewServer& operator=(const CPreviewServer&) = delete;

    // Serves root from now on, starting the server if it is not running;
    // false when no port could be had.
    bool Serve(const std::string& root);
    // Returns at once, whoever is connected.
    void Stop();
    // "http://127.0.0.1:PORT/", or "" while stopped.
    std::string Address() const;

private:
    // Refuses a request before anything past its head is read; false when
    // it is one to answer.
    bool Refuse(const httplib::Request& request, httplib::Response& response) const;
    void Answer(const httplib::Request& request, httplib::Response& response);
    std::string Root() const;

    std::unique_ptr<CPreviewHttpServer> server_;
    int port_ = 0;                // set before serving begins
    mutable std::mutex rootLock_; // the serving thread reads root_
    std::string root_;            // canonical; "" when it could not be resolved
};
