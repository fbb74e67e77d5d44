#include "shell/PreviewServer.h"

#include "shell/PreviewHttpServer.h"

#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const char kHost[] = "127.0.0.1";

std::string ContentType(const fs::path& file) {
    static const std::map<std::string, std::string> types = {
        {".html", "text/html; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".gif", "image/gif"},
        {".png", "image/png"},
        {".ico", "image/x-icon"},
        {".xml", "application/xml; charset=utf-8"},
        {".txt", "text/plain; charset=utf-8"},
    };
    const auto found = types.find(file.extension().string());
    return found == types.end() ? "application/octet-stream" : found->second;
}

// The file a request path names below root (a canonical path), or "" for a
// path that is not a plain relative one: "..", ".", backslashes, NUL and empty
// segments never take a request elsewhere, whatever the file system would make
// of them.
fs::path FileBelow(const std::string& root, const std::string& requestPath) {
    if (root.empty() || requestPath.empty() || requestPath[0] != '/')
        return {};
    std::string relative = requestPath.substr(1);
    if (relative.empty() || relative.back() == '/')
        relative += "index.html";
    fs::path file = root;
    std::stringstream segments(relative);
    for (std::string segment; std::getline(segments, segment, '/');) {
        if (segment.empty() || segment == "." || segment == ".." ||
            segment.find_first_of(std::string("\\\0", 2)) != std::string::npos)
            return {};
        file /= segment;
    }
    // A link inside the folder must not lead out of it either.
    std::error_code error;
    const fs::path real = fs::canonical(file, error);
    if (error)
        return {};
    const std::string prefix = root + "/";
    if (real.string().compare(0, prefix.size(), prefix) != 0 || !fs::is_regular_file(real))
        return {};
    return real;
}

} // namespace

CPreviewServer::CPreviewServer() = default;

CPreviewServer::~CPreviewServer() {
    Stop();
}

bool CPreviewServer::Serve(const std::string& root) {
    // Resolved once: requests are checked against the real folder.
    std::error_code error;
    const fs::path real = fs::canonical(root, error);
    {
        const std::lock_guard<std::mutex> lock(rootLock_);
        root_ = error ? std::string() : real.string();
    }
    if (server_)
        return true;
    auto server = std::make_unique<CPreviewHttpServer>();
    server->set_pre_routing_handler(
        [this](const httplib::Request& request, httplib::Response& response) {
            return Refuse(request, response) ? httplib::Server::HandlerResponse::Handled
                                             : httplib::Server::HandlerResponse::Unhandled;
        });
    server->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        Answer(request, response);
    });
    const int port = server->bind_to_any_port(kHost);
    if (port <= 0)
        return false;
    port_ = port;
    server_ = std::move(server);
    server_->Start();
    return true;
}

void CPreviewServer::Stop() {
    if (!server_)
        return;
    server_->Stop();
    server_.reset();
    port_ = 0;
}

std::string CPreviewServer::Address() const {
    return server_ ? "http://" + std::string(kHost) + ":" + std::to_string(port_) + "/"
                   : std::string();
}

std::string CPreviewServer::Root() const {
    const std::lock_guard<std::mutex> lock(rootLock_);
    return root_;
}

bool CPreviewServer::Refuse(const httplib::Request& request, httplib::Response& response) const {
    // Pages of other sites that a browser is made to send here under another
    // name (DNS rebinding) are not answered.
    const std::string host = request.get_header_value("Host");
    const std::string port = ":" + std::to_string(port_);
    if (host != kHost + port && host != "localhost" + port) {
        response.status = 403;
        response.set_content("Forbidden\n", "text/plain");
    } else if (request.method != "GET" && request.method != "HEAD") {
        response.status = 405;
        response.set_header("Allow", "GET, HEAD");
        response.set_content("Method not allowed\n", "text/plain");
    } else if (request.has_header("Transfer-Encoding") ||
               (request.has_header("Content-Length") &&
                request.get_header_value("Content-Length") != "0")) {
        // A page is asked for with nothing attached.
        response.status = 413;
        response.set_content("No request body is taken\n", "text/plain");
    } else {
        return false;
    }
    return true;
}

void CPreviewServer::Answer(const httplib::Request& request, httplib::Response& response) {
    const fs::path file = FileBelow(Root(), request.path);
    std::ifstream in(file, std::ios::binary);
    if (file.empty() || !in) {
        response.status = 404;
        response.set_content("Not found\n", "text/plain");
        return;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // A preview always shows the site as last made, never an old copy.
    response.set_header("Cache-Control", "no-store");
    response.set_header("X-Content-Type-Options", "nosniff");
    response.set_content(bytes.str(), ContentType(file).c_str());
}
