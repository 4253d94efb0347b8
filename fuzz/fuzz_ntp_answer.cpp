// The time server's answer: any datagram either gives a transmit time or is refused.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "framework/time/ntp_packet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        (void)Vantor::Time::ntp::TransmitTicks(std::vector<uint8_t>(data, data + size));
    } catch (const std::runtime_error&) {
    }
    return 0;
}
