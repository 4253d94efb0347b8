/*
 * Builds the client request and converts the transmit time of an answer into engine ticks, keeping
 * no state between calls.
 */
#include "framework/time/ntp_packet.h"

#include <string>

#include "platform/core/clock.h"

namespace Vantor::Time::ntp {

namespace {

// The caller ensures four bytes from the given position. Each byte is widened before shifting,
// since a promoted signed int could overflow at 24 bits.
uint32_t BigEndianWord(const std::vector<uint8_t>& bytes, size_t at) {
    return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) | (uint32_t{bytes[at + 2]} << 8) |
           uint32_t{bytes[at + 3]};
}

}  // namespace

std::vector<uint8_t> ClientRequest() {
    std::vector<uint8_t> request(kPacketBytes, 0);
    request[0] = kClientRequestHeader;
    return request;
}

int64_t TransmitTicks(const std::vector<uint8_t>& answer) {
    if (answer.size() < kPacketBytes)
        throw std::runtime_error("NTP answer of " + std::to_string(answer.size()) + " bytes");
    // The mode is in the low three bits: 0x24 gives 4, a server, while 5 is a broadcast.
    const int mode = answer[0] & 0x7;
    if (mode != 4 && mode != 5) throw std::runtime_error("NTP answer in mode " + std::to_string(mode));
    if (answer[1] == 0) throw std::runtime_error("NTP answer of stratum 0");
    const uint64_t seconds = BigEndianWord(answer, 40);
    const uint64_t fraction = BigEndianWord(answer, 44);
    if (seconds == 0 && fraction == 0) throw std::runtime_error("NTP answer without transmit time");
    // The fraction counts 1/2^32 seconds, so 0x80000000 becomes 500 ms.
    const int64_t millis = static_cast<int64_t>(seconds * 1000 + ((fraction * 1000) >> 32));
    static const int64_t kEra = engine::ticks::FromDate(1900, 1, 1);
    return kEra + millis * (engine::ticks::kPerSecond / 1000);
}

}  // namespace Vantor::Time::ntp
