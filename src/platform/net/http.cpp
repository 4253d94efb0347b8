/*
 * Fetches a document with one blocking HTTP/1.0 GET over an IPv4 TCP socket. HttpGet takes the
 * address apart, resolves the host, connects, sends the request and collects bytes until the
 * server closes the connection; ParseHttpResponse then works on the complete text, so the body
 * ends where the connection did. Failed steps leave as NetError, and the socket handle closes the
 * descriptor while the exception passes.
 */
#include "platform/net/http.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/net/socket_handle.h"

namespace engine {

HttpUrl HttpUrl::Parse(const std::string& url) {
    constexpr std::string_view scheme = "http://";
    if (url.compare(0, scheme.size(), scheme) != 0) throw NetError("not a plain http address: " + url);
    const std::string rest = url.substr(scheme.size());
    const size_t slash = rest.find_first_of("/?");
    const std::string authority = rest.substr(0, slash);
    HttpUrl parsed;
    if (slash != std::string::npos) parsed.target = rest.substr(slash);
    if (parsed.target.front() == '?') parsed.target = std::string("/") + parsed.target;
    const size_t colon = authority.rfind(':');
    // With no colon the count is npos, which takes the whole authority, and the port keeps its
    // default.
    parsed.host = authority.substr(0, colon);
    if (colon != std::string::npos) {
        const std::string port = authority.substr(colon + 1);
        char* end = nullptr;
        const long value = std::strtol(port.c_str(), &end, 10);
        // *end catches trailing text as in "80x"; the range check keeps the cast to 16 bits
        // lossless, since 65536 would wrap to 0.
        if (port.empty() || *end != '\0' || value <= 0 || value > 65535) throw NetError("bad port in " + url);
        parsed.port = static_cast<uint16_t>(value);
    }
    if (parsed.host.empty()) throw NetError("no host in " + url);
    return parsed;
}

HttpResponse HttpGet(const std::string& url, std::chrono::milliseconds timeout) {
    const HttpUrl parsed = HttpUrl::Parse(url);
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (const int rc = getaddrinfo(parsed.host.c_str(), nullptr, &hints, &found); rc != 0 || !found)
        throw NetError("cannot resolve " + parsed.host + ": " + gai_strerror(rc));
    sockaddr_in target{};
    // The AF_INET hint makes the result a sockaddr_in, so this size fits. It is copied because
    // freeaddrinfo releases the list.
    std::memcpy(&target, found->ai_addr, sizeof target);
    freeaddrinfo(found);
    target.sin_port = htons(parsed.port);

    net_detail::SocketHandle socket(::socket(AF_INET, SOCK_STREAM, 0));
    if (!socket.valid()) throw NetError(std::string("cannot open a socket: ") + std::strerror(errno));
    // Set before connecting, because the send time-out also bounds connect.
    net_detail::SetTimeouts(socket.fd(), timeout);
    if (::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0)
        throw NetError("cannot connect to " + parsed.host + ": " + std::strerror(errno));

    const std::string request = "GET " + parsed.target + " HTTP/1.0\r\nHost: " + parsed.host +
                                "\r\nAccept: application/json\r\nConnection: close\r\n\r\n";
    // Without MSG_NOSIGNAL, sending to a closed connection raises SIGPIPE, which ends the process
    // by default.
    if (::send(socket.fd(), request.data(), request.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(request.size()))
        throw NetError("cannot send to " + parsed.host + ": " + std::strerror(errno));

    std::string raw;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::recv(socket.fd(), buffer, sizeof buffer, 0);
        if (n == 0) break;
        if (n < 0) {
            // An expired receive time-out shows up as one of these two codes.
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                throw NetError("no answer from " + parsed.host + " in time");
            throw NetError("cannot receive from " + parsed.host + ": " + std::strerror(errno));
        }
        raw.append(buffer, static_cast<size_t>(n));
    }

    return ParseHttpResponse(raw, parsed.host);
}

HttpResponse ParseHttpResponse(const std::string& raw, const std::string& host) {
    // Status line "HTTP/1.x NNN reason", headers, an empty line, the body.
    const size_t lineEnd = raw.find("\r\n");
    const size_t headersEnd = raw.find("\r\n\r\n");
    if (raw.compare(0, 5, "HTTP/") != 0 || lineEnd == std::string::npos || headersEnd == std::string::npos)
        throw NetError("not an HTTP answer from " + host);
    const size_t space = raw.find(' ');
    // The search runs over the whole text, so a space found in a later header must not count.
    if (space == std::string::npos || space > lineEnd) throw NetError("no status from " + host);
    const std::string status = raw.substr(space + 1, 3);
    // "HTTP/1.0 20\r\n" yields "20\r" here; without the digit check stoi would accept it as 20.
    if (status.size() != 3 ||
        !std::all_of(status.begin(), status.end(), [](char c) { return c >= '0' && c <= '9'; }))
        throw NetError("no status from " + host);
    HttpResponse response;
    response.status = std::stoi(status);
    if (response.status < 100 || response.status > 599) throw NetError("bad status from " + host);
    response.body = raw.substr(headersEnd + 4);
    return response;
}

}  // namespace engine
