/*
 * Speaks HTTP over a plain socket, so that the request line carries the path unchanged. One call
 * connects, sends, reads until the server closes, and splits the answer at the first blank line. A
 * failed connection or an answer without a complete header block gives status 0.
 */
#include "tests/support/HttpGet.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

HttpReply HttpGet(int port, const std::string& path, const std::string& host) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    timeval limit{10, 0}; // a server that never answers fails the test instead of hanging it
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    HttpReply reply;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        const std::string request = "GET " + path + " HTTP/1.1\r\nHost: " +
                                    (host.empty() ? "127.0.0.1:" + std::to_string(port) : host) +
                                    "\r\nConnection: close\r\n\r\n";
        ::send(fd, request.data(), request.size(), 0);
        std::string raw;
        char buffer[4096];
        // Ends when the server closes the connection, or on an error such as the ten second limit
        // passing without data.
        for (ssize_t got; (got = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
            raw.append(buffer, static_cast<std::size_t>(got));
        const std::size_t end = raw.find("\r\n\r\n");
        if (raw.size() > 12 && end != std::string::npos) {
            // In "HTTP/1.1 200 OK" the three characters from index 9 are 200.
            reply.status = std::stoi(raw.substr(9, 3));
            reply.headers = raw.substr(0, end);
            reply.body = raw.substr(end + 4);
        }
    }
    ::close(fd);
    return reply;
}

HttpReply HttpGet(const std::string& address) {
    const std::string prefix = "http://127.0.0.1:";
    if (address.rfind(prefix, 0) != 0)
        return {};
    const std::size_t slash = address.find('/', prefix.size());
    // For port 4711 followed by /index.html this takes "4711". Without a slash the length is huge,
    // and substr stops at the end of the address.
    const std::string port = address.substr(prefix.size(), slash - prefix.size());
    return HttpGet(std::stoi(port), slash == std::string::npos ? "/" : address.substr(slash));
}
