/*
 * Measures the offset between a network time server and the device clock, then derives server time
 * from it on demand. StartExchange sends a request in the background, Update polls it, and
 * FinishExchange records the offset with a baseline of both the device clock and a steady clock.
 * ServerTime uses that baseline to cancel later changes to the device clock. Losing focus marks
 * the time unavailable, and regaining it starts a new exchange.
 */
#include "framework/time/server_time_manager.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "framework/time/ntp_packet.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/files/folders.h"

namespace Vantor::Time {

ServerTimeManager::~ServerTimeManager() = default;

void ServerTimeManager::Init() {
    StartExchange();
}

int64_t ServerTimeManager::ServerTime() const {
    // If the device clock is put forward an hour after the measurement, LocalNow and
    // DeviceClockMoved both grow by an hour and the result stays the same.
    return runtime().deviceClock().LocalNow() + ticksDiff - DeviceClockMoved();
}

int64_t ServerTimeManager::SteadyTicks() const {
    if (runtime().deviceClock().Simulated())
        return std::llround(runtime().clock().unscaledTime * static_cast<double>(engine::ticks::kPerSecond));
    return engine::SinceBootTicks();
}

int64_t ServerTimeManager::DeviceClockMoved() const {
    const auto& device = runtime().deviceClock();
    // A baseline taken on a simulated clock cannot be compared with a real one, nor the reverse,
    // so no correction is applied.
    if (!measured || device.Simulated() != measuredSimulated) return 0;
    // If the device clock advanced 70 minutes while the steady clock advanced 10, it was moved by
    // 60.
    const int64_t moved = (device.UtcNow() - measuredDeviceUtc) - (SteadyTicks() - measuredSteady);
    // Below a second it is the two clocks' rounding and drift, not a player setting the clock.
    return std::llabs(moved) < engine::ticks::kPerSecond ? 0 : moved;
}

void ServerTimeManager::StartExchange() {
    if (exchange) return;  // one datagram at a time; the running one answers for both
    engine::LogInfo("Obteniendo hora de servidor");
    const engine::NetworkTimeService* service = runtime().TryGet<engine::NetworkTimeService>();
    if (!service) {
        if (!ownService) {
            const auto* folders = runtime().TryGet<engine::Folders>();
            const auto settings =
                folders ? engine::TimeLocationSettings::Load(*folders) : engine::TimeLocationSettings{};
            ownService = std::make_unique<engine::UdpNetworkTimeService>(settings.ntp);
        }
        service = ownService.get();
    }
    exchange = std::make_unique<engine::BackgroundCall<std::vector<uint8_t>>>(
        [service] { return service->Exchange(ntp::ClientRequest()); });
}

void ServerTimeManager::Update(float) {
    if (exchange && exchange->Ready()) FinishExchange();
}

void ServerTimeManager::FinishExchange() {
    const auto done = std::move(exchange);
    try {
        const int64_t serverTicks = ntp::TransmitTicks(done->Take());
        const auto& device = runtime().deviceClock();
        // The offset is taken against UTC but added to local time in ServerTime, which keeps the
        // result in the device's time zone.
        ticksDiff = serverTicks - device.UtcNow();
        measured = true;
        measuredSimulated = device.Simulated();
        measuredDeviceUtc = device.UtcNow();
        measuredSteady = SteadyTicks();
    } catch (const std::exception& e) {
        // An earlier offset and its baseline survive a failed exchange; only the availability flag
        // drops.
        serverTimeAvailable = false;
        engine::LogError(std::string("Error al cargar módulo Time and Location: ") + e.what());
        ReportFirstOutcome();
        return;
    }
    engine::LogInfo("Hora de servidor obtenido con éxito :)");
    // Set before the event so that listeners already see the time as available.
    serverTimeAvailable = true;
    ServerTimeObtained.Raise();
    ReportFirstOutcome();
}

void ServerTimeManager::ReportFirstOutcome() {
    if (initialized) return;
    engine::LogInfo("Módulo Server Time inicializado");
    ReportInitialized();
}

void ServerTimeManager::OnApplicationFocus(bool focused) {
    // Until the first outcome, focus changes are ignored and the exchange begun by Init decides.
    if (!initialized) return;
    if (focused) {
        StartExchange();
        return;
    }
    // The last offset stays: it is still the best guess, and marked as not to be trusted.
    serverTimeAvailable = false;
    serverTimeLost.Raise();
}

void ServerTimeManager::OnDestroy() {
    exchange.reset();  // waits for a running exchange, which uses the service
    ReleaseInstance(instance);
}

}  // namespace Vantor::Time
