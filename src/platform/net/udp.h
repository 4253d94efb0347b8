#pragma once

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

// A failed network step; the message says which step and why.
class NetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The first IPv4 address of a host name (or a dotted address), in dotted form. Throws NetError.
std::string ResolveIPv4(const std::string& host);

// One datagram out, one back: resolves the host, sends `request` to host:port over IPv4 UDP
// and returns what arrives within the time-out (for sending and for receiving). Blocks; the
// socket is closed on every path. Throws NetError.
std::vector<uint8_t> UdpExchange(const std::string& host, uint16_t port, const std::vector<uint8_t>& request,
                                 std::chrono::milliseconds timeout, size_t maxAnswerBytes = 512);

}  // namespace engine
