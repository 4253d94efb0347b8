/*
 * Covers server time in two layers: the NTP packet functions by themselves, then the module that
 * sends a request, turns the answer into an offset and applies it to the device clock. Module
 * tests get their answers from a local UDP responder or from a script that hands them out in
 * order. Services, scripts and settings are put in place before the module starts, and focus
 * changes are used to make it measure again. The fixture counts the events so that repeated raises
 * show up.
 */
#include <gtest/gtest.h>

#include "framework/time/ntp_packet.h"
#include "framework/time/server_time_manager.h"
#include "framework/time/time_fixture.h"
#include "net/local_responders.h"

namespace {

using Vantor::Time::ServerTimeManager;
using namespace time_test;
namespace ticks = engine::ticks;

// 0x1B is 00 011 011 in bits: no leap warning, version 3, mode 3 for a client. The rest of the
// 48-byte header stays zero.
TEST(NtpPacket, RequestIsVersion3Client) {
    const auto request = Vantor::Time::ntp::ClientRequest();
    ASSERT_EQ(request.size(), 48u);
    EXPECT_EQ(request[0], 0x1B);
    for (size_t i = 1; i < request.size(); ++i) EXPECT_EQ(request[i], 0) << i;
}

// The fraction counts in units of 1/2^32 second. 0x40000000 is a quarter, so 250 ms or 2,500,000
// ticks at 10,000 ticks per millisecond. 0xFFFFFFFF must give 999 ms, because the result is cut
// down to the millisecond and never rounded up into the next second.
TEST(NtpPacket, TransmitTimeWithFraction) {
    const int64_t whole = ticks::FromDate(2026, 12, 23, 8, 0, 0);
    struct Case {
        uint32_t fraction;
        int64_t millis;
    };
    for (const Case c :
         {Case{0, 0}, Case{0x80000000u, 500}, Case{0x40000000u, 250}, Case{0xFFFFFFFFu, 999}}) {
        SCOPED_TRACE(c.fraction);
        EXPECT_EQ(Vantor::Time::ntp::TransmitTicks(NtpAnswer(NtpSeconds(whole), c.fraction)),
                  whole + c.millis * 10'000);
    }
}

TEST(NtpPacket, AnswersNotToBeTrusted) {
    const uint32_t seconds = NtpSeconds(ticks::FromDate(2026, 6, 1));
    struct Case {
        const char* what;
        std::vector<uint8_t> answer;
        bool trusted;
    };
    // The arguments after the seconds are fraction, mode, stratum and length. Modes 4 and 5 are
    // accepted, 48 bytes are the least, and more do no harm. A transmit time counts as absent only
    // when seconds and fraction are both zero, which is why the row with fraction 1 passes.
    const Case cases[] = {
        {"server mode", NtpAnswer(seconds, 0, 4), true},
        {"broadcast mode", NtpAnswer(seconds, 0, 5), true},
        {"longer than a header", NtpAnswer(seconds, 0, 4, 2, 68), true},
        {"only a fraction", NtpAnswer(0, 1), true},
        {"47 bytes", NtpAnswer(seconds, 0, 4, 2, 47), false},
        {"empty", {}, false},
        {"client mode echoed", NtpAnswer(seconds, 0, 3), false},
        {"symmetric mode", NtpAnswer(seconds, 0, 1), false},
        {"control mode", NtpAnswer(seconds, 0, 6), false},
        {"stratum 0 (kiss of death)", NtpAnswer(seconds, 0, 4, 0), false},
        {"no transmit time", NtpAnswer(0, 0), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.trusted)
            EXPECT_NO_THROW(Vantor::Time::ntp::TransmitTicks(c.answer));
        else
            EXPECT_THROW(Vantor::Time::ntp::TransmitTicks(c.answer), std::runtime_error);
    }
}

// Counts the module's events.
class ServerTimeTest : public TimeTest {
  protected:
    ServerTimeTest()
        : obtainedSub(ServerTimeManager::ServerTimeObtained.Subscribe([this] {
              ++obtained;
              // The offset is measured against the device's UTC time at this moment. Frames move
              // that clock on, so a later reading would no longer add up with ticksDiff to the
              // server's time.
              utcAtObtained = rt.deviceClock().UtcNow();
          })),
          lostSub(ServerTimeManager::serverTimeLost.Subscribe([this] { ++lost; })) {}

    ServerTimeManager& Start() {
        auto& module = AddModule<ServerTimeManager>("ServerTime");
        // Attached before Init so that the first raise is counted.
        initSub = module.Initialized.Subscribe([this] { ++initializedCount; });
        module.Init();
        return module;
    }
    bool Settled(ServerTimeManager& module) {
        return RunUntilReal([&] { return module.initialized && !module.ExchangeRunning(); });
    }

    // Declared before the subscriptions: the counters are ready when the handlers are attached,
    // and are destroyed after them.
    int obtained = 0, lost = 0, initializedCount = 0;
    int64_t utcAtObtained = 0;
    engine::Subscription obtainedSub, lostSub, initSub;
};

TEST_F(ServerTimeTest, ExchangeWithLocalServerSetsTheOffset) {
    // NtpSeconds carries whole seconds only, so the exact check below needs a device clock that
    // starts on a full second.
    const int64_t serverNow = rt.deviceClock().UtcNow() + 10 * ticks::kPerMinute;
    net_test::LocalUdpResponder server(NtpAnswer(NtpSeconds(serverNow), 0x80000000u));
    engine::TimeLocationSettings settings;
    settings.ntp.host = "127.0.0.1";
    settings.ntp.port = server.port();
    engine::InstallTimeLocationServices(rt, settings);

    auto& module = Start();
    // Checked before any frame has run: Init itself starts the exchange.
    EXPECT_TRUE(rt.log().Contains("Obteniendo hora de servidor", engine::LogLevel::Info));
    ASSERT_TRUE(Settled(module));

    EXPECT_TRUE(module.ServerTimeAvailable());
    // The fraction 0x80000000 is half a second, so 500 * 10'000 = 5,000,000 ticks come on top of
    // the ten minutes.
    EXPECT_EQ(module.ticksDiff + utcAtObtained, serverNow + 500 * 10'000);
    EXPECT_EQ(module.ServerTime(), rt.deviceClock().LocalNow() + module.ticksDiff);
    EXPECT_EQ(obtained, 1);
    EXPECT_EQ(initializedCount, 1);
    EXPECT_EQ(CountLogged("Hora de servidor obtenido con éxito :)", engine::LogLevel::Info), 1u);
    EXPECT_EQ(CountLogged("Módulo Server Time inicializado", engine::LogLevel::Info), 1u);
    // Exactly one request also means that a good answer is not followed by another query.
    ASSERT_EQ(server.Received().size(), 1u);
    EXPECT_EQ(server.Received()[0], Vantor::Time::ntp::ClientRequest());
}

TEST_F(ServerTimeTest, WithoutInstalledServicesTheAppDataSettingsAreUsed) {
    const int64_t serverNow = rt.deviceClock().UtcNow() + ticks::kPerDay;
    net_test::LocalUdpResponder server(NtpAnswer(NtpSeconds(serverNow)));
    // Must be written before Start, as the module falls back to these settings when no services
    // are installed. The time-out is left out, so it is optional.
    DataFile("net_services.json",
             R"({"ntp":{"host":"127.0.0.1","port":)" + std::to_string(server.port()) + "}}");
    auto& module = Start();
    ASSERT_TRUE(Settled(module));
    EXPECT_TRUE(module.ServerTimeAvailable());
    EXPECT_EQ(module.ticksDiff + utcAtObtained, serverNow);
    EXPECT_EQ(server.Received().size(), 1u);
}

TEST_F(ServerTimeTest, UntrustedAnswersFromLocalServerFailTheExchange) {
    // An hour ahead of the device, so an answer accepted by mistake would move the offset visibly
    // away from 0.
    const uint32_t seconds = NtpSeconds(rt.deviceClock().UtcNow() + ticks::kPerHour);
    struct Case {
        const char* what;
        std::vector<uint8_t> answer;
    };
    const Case cases[] = {
        {"short", NtpAnswer(seconds, 0, 4, 2, 40)},
        {"client mode", NtpAnswer(seconds, 0, 3)},
        {"stratum 0", NtpAnswer(seconds, 0, 4, 0)},
        {"zero transmit time", NtpAnswer(0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        net_test::LocalUdpResponder server(c.answer);
        // Here the exchange is called directly, without a module or frames; the exception has to
        // reach the caller as a runtime_error.
        engine::UdpNetworkTimeService service({"127.0.0.1", server.port(), std::chrono::milliseconds(1000)});
        EXPECT_THROW(Vantor::Time::ntp::TransmitTicks(service.Exchange(Vantor::Time::ntp::ClientRequest())),
                     std::runtime_error);
    }

    // And through the module: logged as a failed exchange, offset untouched.
    net_test::LocalUdpResponder server(NtpAnswer(seconds, 0, 4, 0));
    engine::TimeLocationSettings settings;
    settings.ntp.host = "127.0.0.1";
    settings.ntp.port = server.port();
    engine::InstallTimeLocationServices(rt, settings);
    auto& module = Start();
    ASSERT_TRUE(Settled(module));
    EXPECT_FALSE(module.ServerTimeAvailable());
    EXPECT_EQ(module.ticksDiff, 0);
    EXPECT_EQ(obtained, 0);
    EXPECT_EQ(initializedCount, 1);
    // The reason is part of the expected text, which shows that the failure came from the stratum
    // check and not from a time-out.
    EXPECT_EQ(CountLogged("Error al cargar módulo Time and Location: NTP answer of stratum 0",
                          engine::LogLevel::Error),
              1u);
    EXPECT_EQ(CountLogged("Módulo Server Time inicializado", engine::LogLevel::Info), 1u);
}

TEST_F(ServerTimeTest, SilentLocalServerTimesOut) {
    // An empty answer keeps the responder silent, so the exchange can only end by its time-out,
    // kept at 100 ms to make the test short.
    net_test::LocalUdpResponder server({});
    engine::TimeLocationSettings settings;
    settings.ntp = {"127.0.0.1", server.port(), std::chrono::milliseconds(100)};
    engine::InstallTimeLocationServices(rt, settings);

    auto& module = Start();
    ASSERT_TRUE(Settled(module));
    EXPECT_FALSE(module.ServerTimeAvailable());
    EXPECT_EQ(initializedCount, 1);
    EXPECT_EQ(CountLogged("Error al cargar módulo Time and Location: no answer from 127.0.0.1 in time",
                          engine::LogLevel::Error),
              1u);
}

TEST_F(ServerTimeTest, ExchangeDoesNotHoldUpTheFrames) {
    net_test::LocalUdpResponder server({});
    engine::TimeLocationSettings settings;
    // The time-out has to stay well above the real time that five frames take, or the exchange
    // could be over before the checks that it is still running.
    settings.ntp = {"127.0.0.1", server.port(), std::chrono::milliseconds(300)};
    engine::InstallTimeLocationServices(rt, settings);

    auto& module = Start();
    Frames(5);  // would take the whole time-out if the exchange ran on this thread
    EXPECT_TRUE(module.ExchangeRunning());
    EXPECT_FALSE(module.initialized);
    ASSERT_TRUE(Settled(module));
}

TEST_F(ServerTimeTest, FailedFirstExchangeThenSuccessRaisesInitializedOnce) {
    auto& script = ScriptedTime();
    const int64_t serverNow = rt.deviceClock().UtcNow() - 3 * ticks::kPerDay;
    // An empty entry stands for an exchange that gets no answer. Entries are used in the order
    // pushed, so the first attempt fails and the second succeeds.
    script.Push({});
    script.Push(NtpAnswer(NtpSeconds(serverNow)));

    auto& module = Start();
    ASSERT_TRUE(Settled(module));
    EXPECT_FALSE(module.ServerTimeAvailable());
    EXPECT_EQ(initializedCount, 1);

    rt.SetApplicationFocus(false);
    // Regaining focus is what starts the second exchange. It may raise ServerTimeObtained, but
    // Initialized was already raised by the failed first one and must stay at one.
    rt.SetApplicationFocus(true);
    ASSERT_TRUE(Settled(module));
    EXPECT_TRUE(module.ServerTimeAvailable());
    EXPECT_EQ(module.ticksDiff + utcAtObtained, serverNow);
    EXPECT_EQ(obtained, 1);
    EXPECT_EQ(initializedCount, 1);
    EXPECT_EQ(CountLogged("Módulo Server Time inicializado", engine::LogLevel::Info), 1u);
}

TEST_F(ServerTimeTest, FocusLossKeepsTheOffsetAndRegainMeasuresAgain) {
    auto& script = ScriptedTime();
    const int64_t device = rt.deviceClock().UtcNow();
    script.Push(NtpAnswer(NtpSeconds(device + ticks::kPerHour)));
    script.Push(NtpAnswer(NtpSeconds(device + 2 * ticks::kPerHour)));

    auto& module = Start();
    ASSERT_TRUE(Settled(module));
    const int64_t offset = module.ticksDiff;
    // With an offset of 0 the checks that it is kept would prove nothing.
    ASSERT_NE(offset, 0);

    rt.SetApplicationFocus(false);
    EXPECT_FALSE(module.ServerTimeAvailable());
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(module.ticksDiff, offset);
    EXPECT_EQ(module.ServerTime(), rt.deviceClock().LocalNow() + offset);

    rt.SetApplicationFocus(true);
    ASSERT_TRUE(Settled(module));
    EXPECT_TRUE(module.ServerTimeAvailable());
    EXPECT_EQ(obtained, 2);
    EXPECT_EQ(script.Calls(), 2);
    // The second answer is an hour later than the first, but the device clock has also moved on by
    // the frames run since, which makes the new offset a little smaller. Fifty minutes leave room
    // for that.
    EXPECT_GT(module.ticksDiff, offset + 50 * ticks::kPerMinute);
}

TEST_F(ServerTimeTest, FocusChangesBeforeTheFirstOutcomeAreIgnored) {
    auto& script = ScriptedTime();
    script.Push(NtpAnswer(NtpSeconds(rt.deviceClock().UtcNow())));
    auto& module = Start();
    // No frame has run since Start, so the first outcome has not been delivered yet. The script
    // holds a single answer, and one call at the end shows that regaining focus started no second
    // exchange.
    rt.SetApplicationFocus(false);
    rt.SetApplicationFocus(true);
    EXPECT_EQ(lost, 0);
    ASSERT_TRUE(Settled(module));
    EXPECT_TRUE(module.ServerTimeAvailable());
    EXPECT_EQ(script.Calls(), 1);
    EXPECT_EQ(lost, 0);
}

TEST_F(ServerTimeTest, SettingTheDeviceClockAfterAMeasurementMovesNoServerTime) {
    auto& script = ScriptedTime();
    const int64_t device = rt.deviceClock().UtcNow();
    script.Push(NtpAnswer(NtpSeconds(device + ticks::kPerHour)));
    auto& module = Start();
    ASSERT_TRUE(Settled(module));
    const int64_t before = module.ServerTime();

    rt.deviceClock().Move(ticks::kPerDay);
    // Exact, because no frame runs between the two readings.
    EXPECT_EQ(module.ServerTime(), before);
    // Sixty frames of 1/60 second make one second, or 10,000,000 ticks. The tolerance of 1e4 ticks
    // is one millisecond, for the rounding of the float step.
    rt.RunFrames(60, 1.0f / 60);  // the time that really passes still counts
    EXPECT_NEAR(static_cast<double>(module.ServerTime() - before), static_cast<double>(ticks::kPerSecond),
                1e4);

    // Unavailable after a focus loss, but still the last measurement carried on.
    rt.deviceClock().SetUtc(device - 3 * ticks::kPerDay);
    rt.SetApplicationFocus(false);
    EXPECT_NEAR(static_cast<double>(module.ServerTime() - before), static_cast<double>(ticks::kPerSecond),
                1e4);

    // The next measurement agrees with the time carried on.
    script.Push(NtpAnswer(NtpSeconds(device + ticks::kPerHour + 2 * ticks::kPerSecond)));
    rt.SetApplicationFocus(true);
    ASSERT_TRUE(Settled(module));
    EXPECT_LT(std::llabs(module.ServerTime() - before), 3 * ticks::kPerSecond);
    // The device clock is still three days back here, so the new offset must have absorbed that
    // change.
    EXPECT_EQ(module.ServerTime(), rt.deviceClock().LocalNow() + module.ticksDiff);
}

TEST_F(ServerTimeTest, WithoutAnyMeasurementServerTimeIsTheDeviceClock) {
    ScriptedTime();  // silent
    auto& module = Start();
    ASSERT_TRUE(Settled(module));
    // With no measurement to carry on, a change of the device clock passes straight through to
    // server time, unlike in the test above.
    rt.deviceClock().Move(ticks::kPerDay);
    EXPECT_EQ(module.ServerTime(), rt.deviceClock().LocalNow());
}

TEST_F(ServerTimeTest, ServerTimeFollowsTheLocalClock) {
    auto& script = ScriptedTime();
    script.Push(NtpAnswer(NtpSeconds(rt.deviceClock().UtcNow())));
    // The offset is measured between UTC times, so the two-hour shift must reach server time
    // through LocalNow alone.
    rt.deviceClock().SetLocalOffset(2 * ticks::kPerHour);
    auto& module = Start();
    ASSERT_TRUE(Settled(module));
    EXPECT_EQ(module.ServerTime(), rt.deviceClock().LocalNow() + module.ticksDiff);
}

}  // namespace
