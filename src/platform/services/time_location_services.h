#pragma once

// The network time server and the IP geolocation service, behind small interfaces. Their
// addresses are settings:
//
//   <app data>/net_services.json, then $VANTOR_NET_SERVICES (the same JSON text) over it:
//   {
//     "ntp":         {"host": "pool.ntp.org", "port": 123, "timeout_ms": 3000},
//     "geolocation": {"address": "http://ip-api.com", "timeout_ms": 3000}
//   }
//
// Both calls block, so callers run them off the main thread (BackgroundCall).

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/core/background.h"
#include "platform/core/runtime.h"
#include "platform/files/folders.h"
#include "platform/net/http.h"

namespace engine {

struct NetworkTimeSettings {
    std::string host = "pool.ntp.org";
    uint16_t port = 123;
    std::chrono::milliseconds timeout{3000};
};

struct GeolocationSettings {
    std::string address = "http://ip-api.com";  // scheme, host and optional port
    std::chrono::milliseconds timeout{3000};
};

struct TimeLocationSettings {
    NetworkTimeSettings ntp;
    GeolocationSettings geolocation;

    // net_services.json of the app data folder, then $VANTOR_NET_SERVICES; what is not valid
    // is logged and skipped.
    static TimeLocationSettings Load(const Folders& folders);
    // Throws std::runtime_error naming what is wrong.
    void Apply(std::string_view json);
};

// One request datagram to the time server, its answer back. Blocking; safe on any thread;
// throws NetError.
class NetworkTimeService {
  public:
    virtual ~NetworkTimeService() = default;
    virtual std::vector<uint8_t> Exchange(const std::vector<uint8_t>& request) const = 0;
};

class UdpNetworkTimeService final : public NetworkTimeService {
  public:
    explicit UdpNetworkTimeService(NetworkTimeSettings settings) : settings_(std::move(settings)) {}
    std::vector<uint8_t> Exchange(const std::vector<uint8_t>& request) const override;

  private:
    NetworkTimeSettings settings_;
};

// A GET of path and query on the geolocation service. Blocking; safe on any thread; throws
// NetError when there is no answer.
class GeolocationService {
  public:
    virtual ~GeolocationService() = default;
    virtual HttpResponse Get(const std::string& target) const = 0;
};

class HttpGeolocationService final : public GeolocationService {
  public:
    explicit HttpGeolocationService(GeolocationSettings settings) : settings_(std::move(settings)) {}
    HttpResponse Get(const std::string& target) const override;

  private:
    GeolocationSettings settings_;
};

// Ticks since the device booted, sleep included; no setting of the device clock moves it.
// Server time runs on it between measurements.
int64_t SinceBootTicks();

// Provides both services to the runtime (a second install keeps the first).
void InstallTimeLocationServices(Runtime& rt, const TimeLocationSettings& settings);

// One blocking call on a thread of its own. The main thread polls Ready() each frame and then
// takes the value (or the exception the call threw). Destruction waits for the call to end.
template <class T>
class BackgroundCall {
  public:
    explicit BackgroundCall(std::function<T()> call) : state_(std::make_shared<State>()) {
        background::Started();
        thread_ = std::thread([state = state_, call = std::move(call)] {
            try {
                state->value = call();
            } catch (...) {
                state->error = std::current_exception();
            }
            state->done.store(true, std::memory_order_release);
            background::Finished();
        });
    }
    ~BackgroundCall() {
        if (thread_.joinable()) thread_.join();
    }
    BackgroundCall(const BackgroundCall&) = delete;
    BackgroundCall& operator=(const BackgroundCall&) = delete;

    bool Ready() const { return state_->done.load(std::memory_order_acquire); }
    // Only once Ready(): the value, or rethrows the call's exception.
    T Take() {
        thread_.join();
        if (state_->error) std::rethrow_exception(state_->error);
        return std::move(*state_->value);
    }

  private:
    struct State {
        std::atomic<bool> done{false};
        std::optional<T> value;
        std::exception_ptr error;
    };
    std::shared_ptr<State> state_;
    std::thread thread_;
};

}  // namespace engine
