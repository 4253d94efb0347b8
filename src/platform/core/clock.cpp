/*
 * Converts dates to ticks and gives the device time as a base plus an offset. The base is the
 * machine's clock or a simulated count moved by Advance; choosing a mode clears the offset, so
 * earlier moves are lost.
 */
#include "platform/core/clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace engine {

namespace ticks {
int64_t FromDate(int year, int month, int day, int hour, int minute, int second) {
    // Days since 1970 from a civil date (eras of 400 years), then shifted to year 1.
    year -= month <= 2;
    // Years start in March here, which puts the leap day last. 1970-01-01 counts as year 1969: era
    // 4, yoe 369, doy 306, doe 135080, so unixDays is 0.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yoe = year - era * 400;
    const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const int64_t unixDays = era * 146097 + doe - 719468;
    return kUnixEpoch + unixDays * kPerDay + hour * kPerHour + minute * kPerMinute + second * kPerSecond;
}
}  // namespace ticks

DeviceClock::DeviceClock() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    localOffset_ = static_cast<int64_t>(local.tm_gmtoff) * ticks::kPerSecond;
}

int64_t DeviceClock::SystemUtc() {
    using namespace std::chrono;
    const auto since = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    return ticks::kUnixEpoch + since * 10;
}

int64_t DeviceClock::UtcNow() const { return (simulated_ ? simulatedUtc_ : SystemUtc()) + offset_; }

void DeviceClock::UseSystemClock() {
    simulated_ = false;
    offset_ = 0;
}

void DeviceClock::UseSimulated(int64_t utcStart) {
    simulated_ = true;
    simulatedUtc_ = utcStart;
    simulatedFraction_ = 0;
    offset_ = 0;
}

// UtcNow already includes offset_, so only the difference is added, and time runs on from the new
// value in both modes.
void DeviceClock::SetUtc(int64_t utc) { offset_ += utc - UtcNow(); }

void DeviceClock::Advance(double seconds) {
    if (!simulated_) return;
    // Keep the sub-tick remainder so 60 frames of 1/60 s make exactly one second.
    simulatedFraction_ += seconds * ticks::kPerSecond;
    // The 1e-6 lets a sum that rounding left just under a whole tick count as that tick; the
    // remainder may then dip slightly below zero.
    const double whole = std::floor(simulatedFraction_ + 1e-6);
    simulatedUtc_ += static_cast<int64_t>(whole);
    simulatedFraction_ -= whole;
}

}  // namespace engine
