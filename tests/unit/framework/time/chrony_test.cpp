// Server time against a real NTP server: chronyd on loopback, started and stopped by the tests.
#include <gtest/gtest.h>

#include <cstdlib>

#include "files/temp_folder.h"
#include "framework/time/chrony_server.h"
#include "framework/time/server_time_manager.h"
#include "framework/time/time_fixture.h"
#include "platform/files/files.h"
#include "platform/host/game_host.h"
#include "scenes/scenes.h"

namespace {

using Vantor::Time::ServerTimeManager;
namespace ticks = engine::ticks;

// Skips the calling test when there is no chronyd, or it cannot serve on this machine.
#define START_CHRONY_OR_SKIP(server)                                                                        \
    do {                                                                                                    \
        const auto chronyd = time_test::ChronyServer::Find();                                               \
        if (!chronyd) GTEST_SKIP() << "chronyd not found: install the Debian package chrony to run this";   \
        if (!(server).Start(*chronyd)) GTEST_SKIP() << "chronyd cannot serve here: " << (server).problem(); \
    } while (0)

class ChronyTest : public time_test::TimeTest {
  protected:
    // The event is static, so the handler can be in place before a module exists and misses no
    // measurement.
    ChronyTest() : obtainedSub(ServerTimeManager::ServerTimeObtained.Subscribe([this] { ++obtained; })) {}

    // The real UDP service aimed at the server, and the module started on the machine's clock.
    ServerTimeManager& Start(const std::string& host) {
        // The services must be installed before Init, which starts the exchange, and the handler
        // for Initialized must be attached between AddModule and Init to count the first raise.
        engine::TimeLocationSettings settings;
        settings.ntp = {host, chrony.port(), std::chrono::milliseconds(1000)};
        engine::InstallTimeLocationServices(rt, settings);
        // chronyd serves this machine's time, so only a module running on the same clock can
        // measure an offset near zero.
        rt.deviceClock().UseSystemClock();
        auto& module = AddModule<ServerTimeManager>("ServerTime");
        initSub = module.Initialized.Subscribe([this] { ++initializedCount; });
        module.Init();
        return module;
    }
    // After the first outcome initialized stays true, so on a later exchange only ExchangeRunning
    // tells whether it is over.
    bool Settled(ServerTimeManager& module) {
        return RunUntilReal([&] { return module.initialized && !module.ExchangeRunning(); });
    }
    // Division in double keeps the part below a second, which the half-second tolerances depend
    // on.
    static double Seconds(int64_t t) { return static_cast<double>(t) / ticks::kPerSecond; }

    time_test::ChronyServer chrony;
    int obtained = 0, initializedCount = 0;
    engine::Subscription obtainedSub, initSub;
};

TEST_F(ChronyTest, MeasuresANearZeroOffsetAgainstTheSameMachine) {
    // The macro has to stand in the test body: GTEST_SKIP returns from the function it is in, so
    // from a helper the test would run on without a server.
    START_CHRONY_OR_SKIP(chrony);
    auto& module = Start("localhost");  // through name resolution
    ASSERT_TRUE(Settled(module));
    ASSERT_TRUE(module.ServerTimeAvailable()) << rt.log().Captured().back().message;
    EXPECT_NEAR(Seconds(module.ticksDiff), 0, 0.5);
    EXPECT_NEAR(Seconds(module.ServerTime() - rt.deviceClock().LocalNow()), 0, 0.5);
    EXPECT_EQ(obtained, 1);
    EXPECT_EQ(initializedCount, 1);
    EXPECT_EQ(CountLogged("Hora de servidor obtenido con éxito :)", engine::LogLevel::Info), 1u);

    // A player setting the clock a day ahead moves no server time.
    const int64_t real = rt.deviceClock().LocalNow();
    // From here LocalNow runs a day ahead, so the check compares with the value read before the
    // move.
    rt.deviceClock().Move(ticks::kPerDay);
    EXPECT_NEAR(Seconds(module.ServerTime() - real), 0, 0.5);

    // Focus regained: measured again, and the server puts the day back.
    rt.SetApplicationFocus(false);
    rt.SetApplicationFocus(true);
    ASSERT_TRUE(Settled(module));
    EXPECT_EQ(obtained, 2);
    // ticksDiff is server minus device. With the device 86400 seconds ahead, the offset that leads
    // back to the server is -86400.
    EXPECT_NEAR(Seconds(module.ticksDiff), -86400, 0.5);
    EXPECT_NEAR(Seconds(module.ServerTime() - (rt.deviceClock().LocalNow() - ticks::kPerDay)), 0, 0.5);
    EXPECT_EQ(initializedCount, 1);
}

TEST_F(ChronyTest, StoppedServerRunsTheFailurePathOnce) {
    START_CHRONY_OR_SKIP(chrony);
    const uint16_t port = chrony.port();
    // Stop leaves port() as it was, so Start below aims the module at a port that has just lost
    // its server. The port check further down guards this.
    chrony.Stop();

    auto& module = Start("127.0.0.1");
    ASSERT_TRUE(Settled(module));
    EXPECT_EQ(chrony.port(), port);
    EXPECT_FALSE(module.ServerTimeAvailable());
    EXPECT_EQ(module.ticksDiff, 0);
    EXPECT_EQ(obtained, 0);
    EXPECT_EQ(initializedCount, 1);
    EXPECT_EQ(CountLogged("Obteniendo hora de servidor", engine::LogLevel::Info), 1u);
    EXPECT_EQ(CountLogged("Error al cargar módulo Time and Location: ", engine::LogLevel::Error), 1u);
    // Counts errors of any wording, which the count by text above would let through.
    EXPECT_EQ(CountLevel(engine::LogLevel::Error), 1u);
    EXPECT_EQ(CountLogged("Módulo Server Time inicializado", engine::LogLevel::Info), 1u);
    EXPECT_EQ(CountLogged("Hora de servidor obtenido con éxito", engine::LogLevel::Info), 0u);
    // Gives a second raise of Initialized thirty frames in which to show itself.
    Frames(30);
    EXPECT_EQ(initializedCount, 1);
}

TEST_F(ChronyTest, ServerStoppedAfterAMeasurementKeepsTheOffset) {
    START_CHRONY_OR_SKIP(chrony);
    auto& module = Start("127.0.0.1");
    ASSERT_TRUE(Settled(module));
    ASSERT_TRUE(module.ServerTimeAvailable());
    const int64_t offset = module.ticksDiff;

    chrony.Stop();
    // Losing focus makes server time unavailable and regaining it starts a new exchange, which now
    // meets a stopped server. The old offset must survive that failure exactly, hence the plain
    // equality below.
    rt.SetApplicationFocus(false);
    rt.SetApplicationFocus(true);
    ASSERT_TRUE(Settled(module));
    EXPECT_FALSE(module.ServerTimeAvailable());
    EXPECT_EQ(module.ticksDiff, offset);
    EXPECT_EQ(CountLogged("Error al cargar módulo Time and Location: ", engine::LogLevel::Error), 1u);
    EXPECT_EQ(initializedCount, 1);
}

// The whole game starting up headless with the time server named by net_services.json.
struct StartUp {
    // Plain values copied out of the run, because the host and its runtime are gone by the time
    // the caller looks at them.
    bool reachedLoadedScreen = false;
    bool serverTimeAvailable = false;
    int64_t errorAtObtained = 0;  // server time minus the machine's clock, when measured
    size_t exchangeErrors = 0, initializedLines = 0;
};

// Runs one complete game start against the given port. Geolocation is answered by a local
// responder, so the start needs nothing outside this machine, and both the responder and the data
// folder are declared before the host so that they outlive it.
StartUp StartTheGame(uint16_t ntpPort) {
    engine::test::TempFolder data;
    net_test::LocalHttpResponder geolocation(net_test::LocalHttpResponder::Answer(
        200, R"({"status":"success","country":"Here","lat":1,"lon":2})"));
    // The settings must be on disk before the host is made with this data folder. Port 40123 would
    // give "port":40123,"timeout_ms":1000 inside the ntp object.
    EXPECT_TRUE(engine::WriteFile(data / "net_services.json",
                                  R"({"ntp":{"host":"127.0.0.1","port":)" + std::to_string(ntpPort) +
                                      R"(,"timeout_ms":1000},"geolocation":{"address":")" +
                                      geolocation.Address() + R"("}})"));
    StartUp result;
    {
        engine::GameHost host({.headless = true,
                               .dataDir = data.Path(),
                               .seed = 1,
                               .echoLog = false,
                               .nullRenderer = true,
                               .openAudioDevice = false});
        engine::Runtime& rt = host.runtime();
        const auto obtained = ServerTimeManager::ServerTimeObtained.Subscribe([&] {
            engine::DeviceClock machine;  // the system clock, whatever the headless run keeps
            result.errorAtObtained = ServerTimeManager::instance->ServerTime() - machine.LocalNow();
        });
        scenes::RegisterAll(rt);
        rt.LoadScene(scenes::kFirstScene);
        // The limit is in real time, not frames, because the exchange runs in real time while
        // headless frames may pass much faster.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (rt.activeScene().name() != "LoadedScreen" && std::chrono::steady_clock::now() < end) {
            rt.RunFrames(10);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the exchange's own thread
        }
        // Asked again after the loop, which also ends when the minute is up.
        result.reachedLoadedScreen = rt.activeScene().name() == "LoadedScreen";
        // Without a module the flag keeps its default of false.
        if (auto* module = ServerTimeManager::instance) {
            result.serverTimeAvailable = module->ServerTimeAvailable();
        }
        for (const auto& entry : rt.log().Captured()) {
            // Each comparison adds 0 or 1. The error is looked for as part of a message because a
            // reason follows it, while the initialised line has to match whole.
            result.exchangeErrors +=
                entry.message.find("Error al cargar módulo Time and Location") != std::string::npos;
            result.initializedLines += entry.message == "Módulo Server Time inicializado";
        }
    }
    return result;
}

// Both starts happen in one process, so the second also shows that no measurement of the first is
// carried over: available must turn false again. A missing time server may cost one logged error
// but must not keep the game from its loaded screen.
TEST(ChronyStartUp, GameStartsWithTheServerAndWithoutIt) {
    time_test::ChronyServer chrony;
    START_CHRONY_OR_SKIP(chrony);

    const StartUp served = StartTheGame(chrony.port());
    EXPECT_TRUE(served.reachedLoadedScreen);
    EXPECT_TRUE(served.serverTimeAvailable);
    // Headless runs keep a simulated device clock ahead of the machine's; the offset makes up for it.
    EXPECT_LT(std::llabs(served.errorAtObtained), ticks::kPerSecond / 2);
    EXPECT_EQ(served.exchangeErrors, 0u);
    EXPECT_EQ(served.initializedLines, 1u);

    const uint16_t port = chrony.port();
    chrony.Stop();
    const StartUp unserved = StartTheGame(port);
    EXPECT_TRUE(unserved.reachedLoadedScreen);
    EXPECT_FALSE(unserved.serverTimeAvailable);
    EXPECT_EQ(unserved.exchangeErrors, 1u);
    EXPECT_EQ(unserved.initializedLines, 1u);
}

}  // namespace
