#pragma once

#include <cstdint>

namespace engine {

// Game time, advanced by the runtime once per frame.
struct GameClock {
    static constexpr double kFixedDeltaTime = 0.02;

    double time = 0;          // scaled seconds since start
    double unscaledTime = 0;  // real seconds of frames since start
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    double fixedTime = 0;
    int64_t frameCount = 0;
};

// Ticks of 100 ns since the start of year 1.
namespace ticks {
constexpr int64_t kPerSecond = 10'000'000;
constexpr int64_t kPerMinute = 60 * kPerSecond;
constexpr int64_t kPerHour = 60 * kPerMinute;
constexpr int64_t kPerDay = 24 * kPerHour;
constexpr int64_t kUnixEpoch = 621'355'968'000'000'000;  // 1970-01-01T00:00:00Z

// Civil date to ticks (proleptic Gregorian), for tests and scripts that set the clock.
int64_t FromDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
}  // namespace ticks

// The device's clock. In system mode it follows the machine's clock; in simulated mode it starts
// where it is set and advances with the frames, so headless runs and tests are reproducible.
// Setting or moving it works in both modes, as a player changing the phone's clock would.
class DeviceClock {
public:
    DeviceClock();

    int64_t UtcNow() const;
    int64_t LocalNow() const { return UtcNow() + localOffset_; }
    int64_t LocalOffset() const { return localOffset_; }

    void UseSystemClock();
    void UseSimulated(int64_t utcStart);
    bool Simulated() const { return simulated_; }

    void SetUtc(int64_t utc);
    void Move(int64_t delta) { offset_ += delta; }
    void SetLocalOffset(int64_t offset) { localOffset_ = offset; }

    // Called by the runtime each frame with the real length of the frame.
    void Advance(double seconds);

private:
    static int64_t SystemUtc();

    bool simulated_ = false;
    int64_t simulatedUtc_ = 0;
    double simulatedFraction_ = 0;
    int64_t offset_ = 0;
    int64_t localOffset_ = 0;
};

}  // namespace engine
