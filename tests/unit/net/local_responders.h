/*
 * Runs a UDP and an HTTP server inside the test process, reachable only on the loopback address,
 * so network code can be tried without an outside host. Each constructor binds a socket and then
 * starts one serving thread; the thread waits with a timeout and looks at a stop flag between
 * waits. The destructor sets the flag, joins the thread and closes the socket, in that order.
 * Received data is shared with the test through a mutex and handed out as copies.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace net_test {

// Binds a socket of the given type to 127.0.0.1 on a free port.
inline int BindLoopback(int type, uint16_t& port) {
    const int fd = ::socket(AF_INET, type, 0);
    // Zero initialisation leaves the port at 0, which asks the system to choose a free one.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // Reads back the port the system chose; it arrives in network byte order and is converted
    // below.
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    timeval tv{0, 200'000};  // lets the serving thread notice the end of the test
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    // The caller owns the descriptor and has to close it.
    return fd;
}

// A time server on 127.0.0.1 that answers every datagram with `answer` (nothing when empty)
// and keeps what it received.
class LocalUdpResponder {
public:
    explicit LocalUdpResponder(std::vector<uint8_t> answer) : answer_(std::move(answer)) {
        // Binding comes before the thread starts, so port() is valid after construction and a
        // datagram sent at once waits in the socket.
        fd_ = BindLoopback(SOCK_DGRAM, port_);
        thread_ = std::thread([this] { Serve(); });
    }
    ~LocalUdpResponder() {
        // A thread waiting for traffic notices the flag after at most about 0.2 s, the receive
        // timeout.
        stop_ = true;
        // Joined before the socket is closed, because the thread still uses the descriptor until
        // then.
        thread_.join();
        ::close(fd_);
    }
    uint16_t port() const { return port_; }
    std::vector<std::vector<uint8_t>> Received() const {
        std::lock_guard lock(mutex_);
        return received_;
    }

private:
    void Serve() {
        while (!stop_) {
            uint8_t buffer[512];
            sockaddr_in from{};
            socklen_t length = sizeof from;
            const ssize_t n = ::recvfrom(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
            // A timeout also arrives as a negative result and simply leads back to the stop check.
            // An empty datagram gives 0 and is kept as an empty entry.
            if (n < 0) continue;
            {
                // Recorded before the answer is sent, so a client that has its answer can already
                // find its request in Received.
                std::lock_guard lock(mutex_);
                received_.emplace_back(buffer, buffer + n);
            }
            // Needs no lock: answer_ is set before the thread starts and isn't changed afterwards.
            if (!answer_.empty())
                ::sendto(fd_, answer_.data(), answer_.size(), 0, reinterpret_cast<sockaddr*>(&from), length);
        }
    }

    std::vector<uint8_t> answer_;
    int fd_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<std::vector<uint8_t>> received_;
    std::thread thread_;
};

// A web server on 127.0.0.1 that answers every request with the raw `answer` text and keeps
// the request lines it received.
class LocalHttpResponder {
public:
    explicit LocalHttpResponder(std::string answer) : answer_(std::move(answer)) {
        fd_ = BindLoopback(SOCK_STREAM, port_);
        ::listen(fd_, 4);
        // Started after listen, so a client may connect as soon as the constructor returns.
        thread_ = std::thread([this] { Serve(); });
    }
    ~LocalHttpResponder() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    uint16_t port() const { return port_; }
    // Serve copies the answer under the same lock, so a change applies to requests whose headers
    // have not been handled yet.
    void SetAnswer(std::string answer) {
        std::lock_guard lock(mutex_);
        answer_ = std::move(answer);
    }
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::vector<std::string> RequestLines() const {
        std::lock_guard lock(mutex_);
        return requestLines_;
    }

    // A whole answer with a status and a body.
    static std::string Answer(int status, const std::string& body) {
        return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Type: application/json\r\nContent-Length: " +
               std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }

private:
    void Serve() {
        while (!stop_) {
            const int client = ::accept(fd_, nullptr, nullptr);
            if (client < 0) continue;
            std::string request;
            char buffer[1024];
            // A request may arrive in pieces, so reading goes on until the blank line that ends
            // the headers. A request body is not waited for, which suits GET.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.append(buffer, static_cast<size_t>(n));
            }
            std::string answer;
            {
                std::lock_guard lock(mutex_);
                // Keeps the text up to the first line break, or everything received if there is
                // none.
                requestLines_.push_back(request.substr(0, request.find("\r\n")));
                // Copied so that the lock is free again while the answer is being sent.
                answer = answer_;
            }
            ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
            ::close(client);
        }
    }

    std::string answer_;
    int fd_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> requestLines_;
    std::thread thread_;
};

}  // namespace net_test
