/*
 * Turns the gap between the next life's time and the current time into seconds once, in Restart,
 * and from there counts down by the step's dt alone. The clock is not read again until the next
 * Restart.
 */
#include "economy/lives/next_life_countdown.h"

#include "economy/lives/lives_action_manager.h"
#include "framework/time/server_time_manager.h"
#include "platform/core/clock.h"
#include "platform/core/runtime.h"

namespace Vantor::Lives {

namespace {

std::string TwoDigits(int part) {
    if (part < 10) return "0" + std::to_string(part < 0 ? 0 : part);
    return std::to_string(part);
}

}  // namespace

// Both parts are cut, not rounded: 125.7 seconds gives 2 minutes and a rest of 5, so "02:05".
std::string NextLifeCountdown::CountdownText(float seconds) {
    const int minutes = static_cast<int>(seconds / 60);
    const int rest = static_cast<int>(seconds - static_cast<float>(minutes) * 60);
    return TwoDigits(minutes) + ":" + TwoDigits(rest);
}

void NextLifeCountdown::Restart() {
    auto* lives = LivesActionManager::instance;
    const int64_t next = lives ? lives->GetNextLifeTime() : 0;
    auto* serverTime = Time::ServerTimeManager::instance;
    const int64_t now = serverTime ? serverTime->ServerTime() : runtime().deviceClock().LocalNow();
    // A life due in 90 seconds gives a timer of 91, first drawn as "01:31".
    timer = static_cast<float>((next - now) / engine::ticks::kPerSecond + 1);
    refreshTimer = 0;
    Redraw.Raise(CountdownText(timer));
}

void NextLifeCountdown::FixedUpdate(float dt) {
    timer -= dt;
    refreshTimer += dt;
    if (refreshTimer >= 1) {
        Redraw.Raise(CountdownText(timer));
        // Taking 1 off instead of zeroing keeps the overshoot, so 1.02 leaves 0.02 and redraws do
        // not drift.
        refreshTimer -= 1;
    }
    if (timer <= 0) {
        if (auto* lives = LivesActionManager::instance) lives->GetLives();
        Elapsed.Raise();
    }
}

}  // namespace Vantor::Lives
