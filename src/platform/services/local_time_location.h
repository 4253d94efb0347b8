#pragma once

// Offline stand-ins for the time server and the geolocation service: the time server answers
// with the device's own clock (what a phone whose clock is right would measure), and the
// geolocation service with one fixed place. The game host installs them unless the app data
// folder's net_services.json (or $VANTOR_NET_SERVICES) names real servers.

#include <atomic>
#include <cstdint>

#include "platform/core/runtime.h"
#include "platform/services/time_location_services.h"

namespace engine {

class LocalNetworkTimeService final : public NetworkTimeService, public Subsystem {
public:
    explicit LocalNetworkTimeService(Runtime& runtime) : runtime_(runtime), utc_(runtime.deviceClock().UtcNow()) {}
    // The clock is read on the main thread each frame; answers come from the caller's thread.
    void BeginFrame() override { utc_.store(runtime_.deviceClock().UtcNow()); }
    std::vector<uint8_t> Exchange(const std::vector<uint8_t>& request) const override;

private:
    Runtime& runtime_;
    std::atomic<int64_t> utc_;
};

class LocalGeolocationService final : public GeolocationService {
public:
    HttpResponse Get(const std::string& target) const override;
};

// The local stand-ins, or the real services when the settings ask for them.
void InstallTimeLocationForRun(Runtime& runtime, const Folders& folders);

}  // namespace engine
