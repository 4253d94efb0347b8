#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/module/vantor_module.h"
#include "platform/core/event.h"
#include "platform/services/time_location_services.h"

namespace Vantor::Time {

// The game's clock for timers: the device clock corrected by the offset measured against a
// network time server, once at start and again on every focus regain. The exchange runs on a
// thread of its own; its outcome is taken up in the next update on the main thread.
//
// Once an offset has been measured, server time runs on from that measurement on a clock the
// player cannot set, so moving the device clock afterwards moves no timer (lives, rewards)
// until the next exchange measures again.
class ServerTimeManager : public VantorModule {
  public:
    static inline engine::Event<> ServerTimeObtained;  // after every successful exchange
    static inline engine::Event<> serverTimeLost;      // when the app loses focus
    static inline ServerTimeManager* instance = nullptr;

    // Server UTC minus device UTC, in ticks; 0 until the first success. Kept on focus loss.
    int64_t ticksDiff = 0;

    ServerTimeManager() { moduleType = ModuleType::Server_Time; }
    ~ServerTimeManager() override;

    void Init() override;

    // The device's local time plus ticksDiff, less any setting of the device clock since the
    // last measurement; to be trusted only while ServerTimeAvailable.
    int64_t ServerTime() const;
    bool ServerTimeAvailable() const { return serverTimeAvailable; }
    bool ExchangeRunning() const { return exchange != nullptr; }

  protected:
    void Awake() override { ClaimInstance(instance); }
    void Update(float dt) override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;

  private:
    void StartExchange();
    void FinishExchange();
    void ReportFirstOutcome();
    // Elapsed time that no clock setting changes: the frames' own time when the device clock
    // is simulated (it advances with them), else the time since boot.
    int64_t SteadyTicks() const;
    // How far the device clock was set away from the time that passed since the measurement.
    int64_t DeviceClockMoved() const;

    bool serverTimeAvailable = false;
    bool measured = false;
    bool measuredSimulated = false;
    int64_t measuredDeviceUtc = 0;
    int64_t measuredSteady = 0;
    std::unique_ptr<engine::NetworkTimeService> ownService;  // when the runtime provides none
    std::unique_ptr<engine::BackgroundCall<std::vector<uint8_t>>> exchange;
};

}  // namespace Vantor::Time
