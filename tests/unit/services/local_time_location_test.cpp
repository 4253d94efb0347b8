#include <gtest/gtest.h>

#include <cstdlib>

#include "framework/time/ntp_packet.h"
#include "platform/services/local_time_location.h"
#include "support/runtime_fixture.h"

namespace {

class LocalTimeLocation : public testing_support::RuntimeTest {};

TEST_F(LocalTimeLocation, TheTimeServerAnswersWithTheDeviceClockAsAServerWould) {
    auto& server = rt.AddSubsystem<engine::LocalNetworkTimeService>(rt);
    rt.deviceClock().SetUtc(engine::ticks::FromDate(2026, 12, 24, 18, 30, 15) + 1234567);
    Frames(1);
    const int64_t device = rt.deviceClock().UtcNow();
    const auto answer = server.Exchange(Vantor::Time::ntp::ClientRequest());
    ASSERT_EQ(answer.size(), 48u);
    EXPECT_EQ(answer[0] & 0x07, 4);  // mode: server
    EXPECT_NE(answer[1], 0);         // a stratum a client trusts
    // The answer holds the clock of the frame it was read in, to within a millisecond.
    EXPECT_LE(std::llabs(Vantor::Time::ntp::TransmitTicks(answer) - device), engine::ticks::kPerSecond / 1000);
    EXPECT_THROW(server.Exchange({1, 2, 3}), engine::NetError);
}

TEST_F(LocalTimeLocation, TheGeolocationAnswerIsASuccessfulPlace) {
    engine::LocalGeolocationService geo;
    const auto response = geo.Get("/json");
    EXPECT_TRUE(response.Ok());
    EXPECT_NE(response.body.find("\"status\":\"success\""), std::string::npos);
}

}  // namespace
