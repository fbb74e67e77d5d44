#pragma once

#include <string>

// What a web server answered.
struct HttpReply {
    int status = 0; // 0: no answer
    std::string headers;
    std::string body;
};

// One GET to 127.0.0.1, sent byte for byte as given (no client tidies the
// path), answered and closed by the server. host: the Host header, by default
// "127.0.0.1:port".
HttpReply HttpGet(int port, const std::string& path, const std::string& host = {});
// The same for an address such as "http://127.0.0.1:4711/index.html".
HttpReply HttpGet(const std::string& address);
