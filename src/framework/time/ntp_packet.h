#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace Vantor::Time {

// The 48-byte client request and the reading of the server's answer.
namespace ntp {

constexpr size_t kPacketBytes = 48;
constexpr uint8_t kClientRequestHeader = 0x1B;  // leap 0, version 3, mode 3 (client)

std::vector<uint8_t> ClientRequest();

// The answer's transmit time in ticks since year 1. An answer a client must not trust (too
// short, not from a server, unsynchronised, or with no transmit time) throws
// std::runtime_error saying why.
int64_t TransmitTicks(const std::vector<uint8_t>& answer);

}  // namespace ntp

}  // namespace Vantor::Time
