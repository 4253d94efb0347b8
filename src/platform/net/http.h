#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "platform/net/udp.h"

namespace engine {

struct HttpResponse {
    int status = 0;
    std::string body;

    bool Ok() const { return status >= 200 && status < 300; }
};

// The parts of a plain "http://host[:port]/path?query" address.
struct HttpUrl {
    std::string host;
    uint16_t port = 80;
    std::string target = "/";  // path and query

    // Throws NetError for an address that is not plain http.
    static HttpUrl Parse(const std::string& url);
};

// A blocking GET over plain HTTP/1.0; the time-out applies to connecting, sending and each
// read. Throws NetError when no answer could be had; an error status is an answer.
HttpResponse HttpGet(const std::string& url, std::chrono::milliseconds timeout);

// Reads a whole answer as received: status line, headers, an empty line and the body. Throws
// NetError naming `host` when the text is not an HTTP answer.
HttpResponse ParseHttpResponse(const std::string& raw, const std::string& host);

}  // namespace engine
