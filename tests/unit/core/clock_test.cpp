/*
 * Tests the tick calendar, the device clock in its simulated and system modes, and the seeded
 * random generator. Ticks count from the first day of year 1, and dates are compared through the
 * tick constants, so no expectation depends on the size of a tick.
 */
#include <gtest/gtest.h>

#include "platform/core/clock.h"
#include "platform/core/random.h"

namespace ticks = engine::ticks;

TEST(Ticks, KnownDates) {
    EXPECT_EQ(ticks::FromDate(1, 1, 1), 0);
    EXPECT_EQ(ticks::FromDate(1970, 1, 1), ticks::kUnixEpoch);
    EXPECT_EQ(ticks::FromDate(2000, 3, 1) - ticks::FromDate(2000, 2, 28), 2 * ticks::kPerDay);  // leap year
    // Integer division drops the time of day, so 06:00 falls on the same day number as midnight.
    EXPECT_EQ(ticks::FromDate(2026, 12, 23, 6, 0, 0) / ticks::kPerDay, ticks::FromDate(2026, 12, 23) / ticks::kPerDay);
}

TEST(DeviceClock, SimulatedClockAdvancesWithFramesAndCanBeSetAndMoved) {
    engine::DeviceClock clock;
    const int64_t start = ticks::FromDate(2026, 6, 1);
    clock.UseSimulated(start);
    // Sixty steps of 1/60 s must add up to exactly one second, so rounding in single frames may
    // not pile up.
    for (int i = 0; i < 60; ++i) clock.Advance(1.0 / 60);
    EXPECT_EQ(clock.UtcNow(), start + ticks::kPerSecond);
    clock.Move(ticks::kPerDay);
    EXPECT_EQ(clock.UtcNow(), start + ticks::kPerSecond + ticks::kPerDay);
    clock.SetUtc(start);
    EXPECT_EQ(clock.UtcNow(), start);
    clock.SetLocalOffset(2 * ticks::kPerHour);
    EXPECT_EQ(clock.LocalNow(), start + 2 * ticks::kPerHour);
}

TEST(DeviceClock, SystemClockIsNearTheMachinesClock) {
    engine::DeviceClock clock;
    // Whole seconds lose their fraction and the two clocks are read at different moments, hence
    // the tolerance of 2 s.
    const int64_t unixSeconds = (clock.UtcNow() - ticks::kUnixEpoch) / ticks::kPerSecond;
    EXPECT_NEAR(static_cast<double>(unixSeconds), static_cast<double>(std::time(nullptr)), 2.0);
}

TEST(Random, SameSeedSameSequenceAndRangesHold) {
    engine::Random a(42), b(42);
    for (int i = 0; i < 1000; ++i) {
        const int v = a.Range(3, 7);
        EXPECT_EQ(v, b.Range(3, 7));
        EXPECT_GE(v, 3);
        EXPECT_LT(v, 7);
        const float f = a.Range(-1.f, 1.f);
        // Drawn only to keep b in step with a; without it the next integers would differ. Integer
        // ranges leave out the upper bound, so 3 to 7 gives 3 to 6.
        b.Range(-1.f, 1.f);
        EXPECT_GE(f, -1.f);
        EXPECT_LE(f, 1.f);
    }
    // An empty range returns its bound.
    EXPECT_EQ(a.Range(5, 5), 5);
}
