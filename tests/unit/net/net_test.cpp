/*
 * Exercises the UDP exchange, address lookup, URL parsing and HTTP GET of the platform layer,
 * using the loopback responders for the parts that need a peer. A usable answer comes back as a
 * value, whereas a timeout, a bad address, a refused connection or an unreadable answer is
 * expected as engine::NetError. An HTTP error status counts as an answer, not as a failure to get
 * one.
 */
#include <gtest/gtest.h>

#include "net/local_responders.h"
#include "platform/net/http.h"
#include "platform/net/udp.h"

namespace {

using namespace std::chrono_literals;

TEST(UdpExchange, SendsTheRequestAndReturnsTheAnswer) {
    net_test::LocalUdpResponder server({1, 2, 3});
    const auto answer = engine::UdpExchange("127.0.0.1", server.port(), {9, 8}, 1000ms);
    EXPECT_EQ(answer, (std::vector<uint8_t>{1, 2, 3}));
    // Safe to check straight away, because the responder records a datagram before it answers.
    ASSERT_EQ(server.Received().size(), 1u);
    EXPECT_EQ(server.Received()[0], (std::vector<uint8_t>{9, 8}));
}

TEST(UdpExchange, SilentServerTimesOut) {
    // An empty answer makes the responder receive but stay silent, so only the client's own 100 ms
    // limit can end the exchange.
    net_test::LocalUdpResponder server({});
    EXPECT_THROW(engine::UdpExchange("127.0.0.1", server.port(), {1}, 100ms), engine::NetError);
}

TEST(UdpExchange, UnresolvableHostThrows) {
    // Refused before any lookup leaves the machine.
    EXPECT_THROW(engine::UdpExchange("", 123, {1}, 100ms), engine::NetError);
}

TEST(ResolveIPv4, DottedAddressResolvesToItself) {
    EXPECT_EQ(engine::ResolveIPv4("127.0.0.1"), "127.0.0.1");
}

TEST(HttpUrl, Parses) {
    struct Case {
        const char* url;
        const char* host;
        uint16_t port;
        const char* target;
    };
    // A missing port becomes 80 and a missing path becomes "/". The last case has a query but no
    // path, so a slash is put in front: "?x=1" becomes "/?x=1".
    const Case cases[] = {
        {"http://example.test", "example.test", 80, "/"},
        {"http://example.test:8080", "example.test", 8080, "/"},
        {"http://127.0.0.1:99/json?fields=a,b", "127.0.0.1", 99, "/json?fields=a,b"},
        {"http://h?x=1", "h", 80, "/?x=1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const auto parsed = engine::HttpUrl::Parse(c.url);
        EXPECT_EQ(parsed.host, c.host);
        EXPECT_EQ(parsed.port, c.port);
        EXPECT_EQ(parsed.target, c.target);
    }
}

TEST(HttpUrl, RefusesWhatIsNotPlainHttp) {
    // The reasons differ: two other schemes, an empty host, port 0, a port above 65535 and a port
    // that is no number.
    for (const char* url :
         {"https://h/", "ftp://h", "http://", "http://h:0/", "http://h:70000", "http://h:x/"}) {
        SCOPED_TRACE(url);
        EXPECT_THROW(engine::HttpUrl::Parse(url), engine::NetError);
    }
}

TEST(HttpGet, ReturnsStatusAndBody) {
    struct Case {
        int status;
        const char* body;
    };
    for (const Case c : {Case{200, "{\"a\":1}"}, Case{404, "missing"}, Case{500, ""}}) {
        SCOPED_TRACE(c.status);
        // A new server for each case keeps the count of request lines at one.
        net_test::LocalHttpResponder server(net_test::LocalHttpResponder::Answer(c.status, c.body));
        const auto response = engine::HttpGet(server.Address() + "/json?x=1", 1000ms);
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(response.body, c.body);
        // Statuses 404 and 500 return normally with their body; only Ok tells them from success.
        EXPECT_EQ(response.Ok(), c.status == 200);
        ASSERT_EQ(server.RequestLines().size(), 1u);
        // The request line carries the path and query without the host, and asks for HTTP/1.0.
        EXPECT_EQ(server.RequestLines()[0], "GET /json?x=1 HTTP/1.0");
    }
}

TEST(HttpGet, GarbageAnswerIsNoAnswer) {
    // The text has no status line, so there is nothing to read a status from even though bytes did
    // arrive.
    net_test::LocalHttpResponder server("hello there");
    EXPECT_THROW(engine::HttpGet(server.Address() + "/", 1000ms), engine::NetError);
}

TEST(ParseHttpResponse, ReadsStatusAndBodyOrRefuses) {
    struct Case {
        const char* what;
        std::string raw;
        int status;  // 0: not an answer
        const char* body;
    };
    // Headers end at the first blank line, so later ones belong to the body. A status needs three
    // digits within range: "20" is too short, 999 is too high, and the twenty-digit number would
    // not fit an integer.
    const Case cases[] = {
        {"whole answer", "HTTP/1.1 200 OK\r\nA: b\r\n\r\n{\"x\":1}", 200, "{\"x\":1}"},
        {"no headers", "HTTP/1.0 204 No Content\r\n\r\n", 204, ""},
        {"body with blank lines", "HTTP/1.1 200 OK\r\n\r\na\r\n\r\nb", 200, "a\r\n\r\nb"},
        {"empty", "", 0, nullptr},
        {"not HTTP", "<html>portal</html>", 0, nullptr},
        {"headers never end", "HTTP/1.1 200 OK\r\nA: b\r\n", 0, nullptr},
        {"no status", "HTTP/1.1\r\n\r\n", 0, nullptr},
        {"status not a number", "HTTP/1.1 abc OK\r\n\r\n", 0, nullptr},
        {"status cut short", "HTTP/1.1 20\r\n\r\n", 0, nullptr},
        {"status out of range", "HTTP/1.1 999 X\r\n\r\n", 0, nullptr},
        {"huge status", "HTTP/1.1 99999999999999999999 X\r\n\r\n", 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.status == 0) {
            EXPECT_THROW(engine::ParseHttpResponse(c.raw, "h"), engine::NetError);
            // Leaves before the comparisons below, since the refused cases have a null body that
            // must not be compared with a string.
            continue;
        }
        const auto response = engine::ParseHttpResponse(c.raw, "h");
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(response.body, c.body);
    }
}

TEST(HttpGet, NobodyListeningThrows) {
    uint16_t port = 0;
    // Keeping the socket bound reserves the port, so no other program can start listening there
    // while the test connects.
    const int fd = net_test::BindLoopback(SOCK_STREAM, port);  // bound, never listening
    EXPECT_THROW(engine::HttpGet("http://127.0.0.1:" + std::to_string(port) + "/", 500ms), engine::NetError);
    ::close(fd);
}

}  // namespace
