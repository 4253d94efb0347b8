// The geolocation service's answer as received: the HTTP framing, then the location record.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "framework/time/location_manager.h"
#include "platform/net/http.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string raw(reinterpret_cast<const char*>(data), size);
    try {
        const auto response = engine::ParseHttpResponse(raw, "fuzz");
        const auto location = Vantor::Location::LocationManager::LocationData::Parse(response.body);
        (void)engine::ToJson(location);
    } catch (const std::runtime_error&) {
    }
    try {
        (void)Vantor::Location::LocationManager::LocationData::Parse(raw);  // the body alone too
    } catch (const std::runtime_error&) {
    }
    return 0;
}
