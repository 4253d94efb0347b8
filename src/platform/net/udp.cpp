/*
 * Sends one UDP datagram and waits for one answer, and turns host names into IPv4 text. Both
 * public functions resolve through ResolveAddress, and a failed step ends in NetError. The
 * exchange blocks until an answer or the time-out, and does not send again.
 */
#include "platform/net/udp.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/net/socket_handle.h"

namespace engine {

namespace {

sockaddr_in ResolveAddress(const std::string& host, uint16_t port) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (const int rc = getaddrinfo(host.c_str(), nullptr, &hints, &found); rc != 0 || !found)
        throw NetError("cannot resolve " + host + ": " + gai_strerror(rc));
    sockaddr_in address{};
    std::memcpy(&address, found->ai_addr, sizeof address);
    freeaddrinfo(found);
    address.sin_port = htons(port);
    return address;
}

}  // namespace

std::string ResolveIPv4(const std::string& host) {
    // The port plays no part in the text, so 0 will do.
    const sockaddr_in address = ResolveAddress(host, 0);
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
    return text;
}

std::vector<uint8_t> UdpExchange(const std::string& host, uint16_t port, const std::vector<uint8_t>& request,
                                 std::chrono::milliseconds timeout, size_t maxAnswerBytes) {
    const sockaddr_in target = ResolveAddress(host, port);
    net_detail::SocketHandle socket(::socket(AF_INET, SOCK_DGRAM, 0));
    if (!socket.valid()) throw NetError(std::string("cannot open a socket: ") + std::strerror(errno));
    // On a UDP socket connect sends nothing: it fixes the peer, so send needs no address and
    // datagrams from other senders are not delivered.
    if (::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0)
        throw NetError("cannot reach " + host + ": " + std::strerror(errno));
    net_detail::SetTimeouts(socket.fd(), timeout);
    if (::send(socket.fd(), request.data(), request.size(), 0) != static_cast<ssize_t>(request.size()))
        throw NetError("cannot send to " + host + ": " + std::strerror(errno));
    // Allocated at the full limit for recv to write into, then cut to what came: 48 bytes received
    // leave a vector of 48. An empty datagram gives an empty answer, not an error.
    std::vector<uint8_t> answer(maxAnswerBytes);
    const ssize_t received = ::recv(socket.fd(), answer.data(), answer.size(), 0);
    if (received < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK) throw NetError("no answer from " + host + " in time");
        throw NetError("cannot receive from " + host + ": " + std::strerror(errno));
    }
    answer.resize(static_cast<size_t>(received));
    return answer;
}

}  // namespace engine
