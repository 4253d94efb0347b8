/*
 * Tests of the lives rules: losing and adding lives, regrowing them over time, unlimited periods,
 * and the countdown to the next life. The fixture starts a scripted server clock, then the module
 * holding the stored record, then the one applying the rules to it. Tests usually write a record,
 * call a rule, and compare the record in memory, the copy in the store and the last refresh event.
 * Times are tick counts, and time moves by running frames or shifting the device clock, so long
 * waits need no real waiting.
 */
#include <gtest/gtest.h>

#include <optional>
#include <tuple>

#include "economy/lives/level_lives_actions_connector.h"
#include "economy/lives/lives_action_manager.h"
#include "economy/lives/lives_manager.h"
#include "economy/lives/next_life_countdown.h"
#include "framework/time/server_time_manager.h"
#include "framework/time/time_fixture.h"
#include "platform/json/json.h"

namespace {

using Vantor::Lives::LevelLivesActionsConnector;
using Vantor::Lives::LivesActionManager;
using Vantor::Lives::LivesGO;
using Vantor::Lives::LivesManager;
using Vantor::Time::ServerTimeManager;
namespace ticks = engine::ticks;
constexpr int64_t kMinute = ticks::kPerMinute;

class LivesTest : public time_test::TimeTest {
  protected:
    // Subscribes before any module exists, so refreshes raised while the modules initialise are
    // recorded as well. Tests that count refreshes reset the counter themselves.
    LivesTest()
        : refreshedSub(LivesActionManager::LivesRefreshed.Subscribe(
              [this](int32_t lives, bool unlimited, int64_t next) {
                  ++refreshes;
                  lastRefresh = {lives, unlimited, next};
              })) {}

    // Parameters: 5 initial, 5 normal, 8 total, 20 minutes; a server clock whose offset the
    // test sets, available when asked.
    void Start(bool serverTimeAvailable = true,
               std::string_view params = R"({"useLives":true,"initialLives":5,)"
                                         R"("maxNormalLives":5,"maxTotalLives":8,)"
                                         R"("livesRefreshTimeInMinutes":20})") {
        // The order matters: parameters and clock must be ready before the lives modules
        // initialise, and the record module is started before the one that works on it. This
        // function has to return void because the ASSERT macros leave it with a plain return,
        // which ends Start but not the calling test.
        Asset("Vantor/lives_params.json", params);
        script = &ScriptedTime();
        // Queued before Init so that the first exchange finds an answer. Without it the exchange
        // ends with no server time, which is the state Start(false) asks for.
        if (serverTimeAvailable)
            script->Push(time_test::NtpAnswer(time_test::NtpSeconds(rt.deviceClock().UtcNow())));
        serverTime = &AddModule<ServerTimeManager>("ServerTime");
        serverTime->Init();
        // Waits for the exchange to finish as well as for initialisation, because availability is
        // only settled once the exchange is over.
        ASSERT_TRUE(RunUntilReal([&] { return serverTime->initialized && !serverTime->ExchangeRunning(); }));
        ASSERT_EQ(serverTime->ServerTimeAvailable(), serverTimeAvailable);
        // Drops the offset measured by the scripted exchange, so that the tests work from a known
        // one.
        serverTime->ticksDiff = 0;
        data = &AddModule<LivesManager>("Lives");
        data->Init();
        actions = &AddModule<LivesActionManager>("LivesActions");
        actions->Init();
    }
    int64_t Now() const { return serverTime->ServerTime(); }
    // Writes the record directly, past the rules, so a test can set up states they would not
    // produce. It saves as well, so a test counting saves must take its starting count after this
    // call.
    void SetRecord(const LivesGO& record) {
        data->Lives = record;
        data->Save();
    }
    // Parses what is in the store rather than reading memory, which shows what a restart would
    // find.
    LivesGO Stored() const { return engine::FromJson<LivesGO>(store.GetString("key_lives_data")); }

    // Null until Start has run. Tests that add their modules themselves must not use Now or
    // SetRecord, which go through these pointers.
    ServerTimeManager* serverTime = nullptr;
    time_test::ScriptedTimeService* script = nullptr;
    LivesManager* data = nullptr;
    LivesActionManager* actions = nullptr;
    int refreshes = 0;
    std::tuple<int32_t, bool, int64_t> lastRefresh;
    // Declared last, so it is created after the counters its callback writes to and destroyed
    // before them.
    engine::Subscription refreshedSub;
};

TEST_F(LivesTest, NewPlayerGetsTheStartingRecordSavedAtOnce) {
    Start();
    EXPECT_EQ(data->Lives.Lives, 5);
    EXPECT_EQ(Stored().Lives, 5);
    EXPECT_EQ(Stored().NextLifeTime, 0);
    EXPECT_TRUE(rt.log().Contains("Lives Manager iniciado con éxito", engine::LogLevel::Info));
    EXPECT_TRUE(rt.log().Contains("Módulo Live Actions Manager cargado con éxito", engine::LogLevel::Info));
    EXPECT_TRUE(data->initialized);
    EXPECT_TRUE(actions->initialized);
}

// Fields missing from a stored record are accepted, but text that does not parse or a field of the
// wrong type replaces the record with the initial 5 lives and logs one error.
TEST_F(LivesTest, StoredRecordIsReadOrReplacedWhenBroken) {
    struct Case {
        const char* stored;
        int32_t lives;
        bool error;
    };
    const Case cases[] = {
        {R"({"Lives":2,"NextLifeTime":99,"HasUnlimitedLives":false,"UnlimitedLivesTimeOut":0,"UnlimitedLivesTimeOnCache":0})",
         2, false},
        {R"({"Lives":3})", 3, false},
        {"not json", 5, true},
        {R"({"Lives":"three"})", 5, true},
        {"", 5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Without this, errors from earlier cases would be counted again.
        rt.log().ClearCaptured();
        store.SetString("key_lives_data", c.stored);
        Asset("Vantor/lives_params.json", R"({"initialLives":5})");
        auto& module = AddModule<LivesManager>("Lives");
        module.Init();
        EXPECT_EQ(module.Lives.Lives, c.lives);
        EXPECT_EQ(CountLevel(engine::LogLevel::Error), c.error ? 1u : 0u);
        // After Init the store must hold a readable record again, including in the broken cases,
        // so the same error does not return on the next start.
        EXPECT_EQ(engine::FromJson<LivesGO>(store.GetString("key_lives_data")).Lives, c.lives);
        EXPECT_TRUE(module.initialized);
        // The module is removed and a frame run before the next case adds another one under the
        // same name.
        module.element().Destroy();
        Frames(1);
    }
}

// No parameter asset is registered here. That must produce a warning, not a failure, and still
// give a playable count.
TEST_F(LivesTest, MissingParameterFileFallsBackToBuiltInValues) {
    auto& module = AddModule<LivesManager>("Lives");
    module.Init();
    EXPECT_TRUE(module.LivesParams.useLives);
    EXPECT_EQ(module.Lives.Lives, module.LivesParams.initialLives);
    EXPECT_EQ(module.Lives.Lives, 5);
    EXPECT_GE(CountLogged("Vantor/lives_params.json", engine::LogLevel::Warning), 1u);
}

TEST_F(LivesTest, RefreshAppliesRegenerationAndExpiry) {
    Start();
    const int64_t now = Now();
    struct Case {
        const char* what;
        LivesGO before;
        LivesGO after;
        bool saved;
    };
    // With a period of 20 minutes, a life due 25 minutes ago is followed by one due 5 minutes ago,
    // so 3 lives become 5 and nothing stays pending. One due 10 minutes ago gives a single life
    // and moves the next to 10 minutes from now. When an unlimited period has ended with a life
    // pending, the count goes to the total maximum of 8, not the normal 5. Above the normal
    // maximum the pending time is cleared in memory without a save.
    const Case cases[] = {
        {"two lives due", {3, now - 25 * kMinute, false, 0, 0}, {5, 0, false, 0, 0}, true},
        {"one life due, the next pending",
         {3, now - 10 * kMinute, false, 0, 0},
         {4, now + 10 * kMinute, false, 0, 0},
         true},
        {"nothing due yet", {3, now + kMinute, false, 0, 0}, {3, now + kMinute, false, 0, 0}, false},
        {"no life pending fills at once", {1, 0, false, 0, 0}, {5, 0, false, 0, 0}, true},
        {"above the normal maximum", {7, now + kMinute, false, 0, 0}, {7, 0, false, 0, 0}, false},
        {"unlimited ended with lives pending",
         {2, now + 10 * kMinute, true, now - 1, 0},
         {8, 0, false, now - 1, 0},
         true},
        {"unlimited ended when full", {5, 0, true, now - 1, 0}, {5, 0, false, now - 1, 0}, true},
        {"unlimited still running",
         {2, now + 10 * kMinute, true, now + kMinute, 0},
         {2, now + 10 * kMinute, true, now + kMinute, 0},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetRecord(c.before);
        // Taken after SetRecord, which saves on its own.
        const int saves = store.SaveCount();
        refreshes = 0;
        actions->refreshLives();
        // Compared as JSON text, which covers the whole stored record and shows it readably on
        // failure.
        EXPECT_EQ(engine::ToJson(data->Lives), engine::ToJson(c.after));
        EXPECT_EQ(store.SaveCount() - saves, c.saved ? 1 : 0);
        // The event is raised once per refresh, even if nothing changed.
        EXPECT_EQ(refreshes, 1);
        EXPECT_EQ(lastRefresh,
                  std::make_tuple(c.after.Lives, c.after.HasUnlimitedLives, c.after.NextLifeTime));
    }
}

TEST_F(LivesTest, LevelStartTakesALifeAndCompletionGivesItBack) {
    Start();
    auto& connector = AddModule<LevelLivesActionsConnector>("Connector");
    connector.OnLevelStarted(3);
    EXPECT_EQ(data->Lives.Lives, 4);
    // The count was full, so the first loss starts a new period of 20 minutes. Completion brings
    // the count back to 5, where no life is pending and the time returns to 0.
    EXPECT_EQ(data->Lives.NextLifeTime, Now() + 20 * kMinute);
    EXPECT_EQ(Stored().Lives, 4);
    connector.OnLevelComplete(3, 12.5f, 0);
    EXPECT_EQ(data->Lives.Lives, 5);
    EXPECT_EQ(data->Lives.NextLifeTime, 0);
    EXPECT_EQ(std::get<0>(lastRefresh), 5);
}

TEST_F(LivesTest, LevelsAreFreeWithoutLives) {
    Start(
        true,
        R"({"useLives":false,"initialLives":5,"maxNormalLives":5,"maxTotalLives":8,"livesRefreshTimeInMinutes":20})");
    auto& connector = AddModule<LevelLivesActionsConnector>("Connector");
    // Taken after Start, because initialising writes the starting record itself. The save count is
    // checked as well, since saving an identical record would not show in the text.
    const std::string before = store.GetString("key_lives_data");
    const int saves = store.SaveCount();
    connector.OnLevelStarted(1);
    connector.OnLevelComplete(1, 1, 0);
    EXPECT_EQ(store.GetString("key_lives_data"), before);
    EXPECT_EQ(store.SaveCount(), saves);
    EXPECT_FALSE(actions->UseLives());
}

TEST_F(LivesTest, LifeLostCases) {
    Start();
    const int64_t now = Now();
    struct Case {
        const char* what;
        LivesGO before;
        int32_t lives;
        int64_t next;
    };
    // A further loss must not restart a running period, or losing lives quickly would keep pushing
    // the next one away. The count stops at 0, and a running unlimited period costs no life.
    const Case cases[] = {
        {"pending life keeps its time", {3, now + 5 * kMinute, false, 0, 0}, 2, now + 5 * kMinute},
        {"last life", {1, now + 5 * kMinute, false, 0, 0}, 0, now + 5 * kMinute},
        {"no lives left stays at zero", {0, now + 5 * kMinute, false, 0, 0}, 0, now + 5 * kMinute},
        {"unlimited lives cost nothing",
         {2, now + 5 * kMinute, true, now + kMinute, 0},
         2,
         now + 5 * kMinute},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetRecord(c.before);
        actions->LifeLost();
        EXPECT_EQ(data->Lives.Lives, c.lives);
        EXPECT_EQ(data->Lives.NextLifeTime, c.next);
        EXPECT_EQ(Stored().Lives, c.lives);
    }
}

TEST_F(LivesTest, AddLivesIsCappedAtTheTotalMaximum) {
    Start();
    struct Case {
        int32_t lives, added, expected;
    };
    // Additions may pass the normal maximum of 5 but stop at the total of 8: 5 + 10 gives 8, 5 + 1
    // gives 6, and 8 + 2 stays at 8.
    for (const Case c : {Case{5, 10, 8}, Case{5, 1, 6}, Case{7, 1, 8}, Case{2, 1, 3}, Case{8, 2, 8}}) {
        SCOPED_TRACE(testing::Message() << c.lives << " + " << c.added);
        // The next life is a minute away, so regeneration adds nothing to the sums.
        SetRecord({c.lives, Now() + kMinute, false, 0, 0});
        actions->AddLives(c.added);
        EXPECT_EQ(data->Lives.Lives, c.expected);
        EXPECT_EQ(std::get<0>(lastRefresh), c.expected);
    }
    // Lives added during an unlimited period still count: 5 becomes 6.
    SetRecord({5, 0, true, Now() + kMinute, 0});
    actions->AddLives(1);
    EXPECT_EQ(data->Lives.Lives, 6);
}

TEST_F(LivesTest, UnlimitedTimeAppliesAtOnceWithServerTime) {
    Start();
    EXPECT_TRUE(actions->AddUnlimitedLivesTime(60));
    EXPECT_TRUE(data->Lives.HasUnlimitedLives);
    EXPECT_EQ(data->Lives.UnlimitedLivesTimeOut, Now() + 60 * kMinute);
    const int64_t firstEnd = data->Lives.UnlimitedLivesTimeOut;
    EXPECT_TRUE(actions->AddUnlimitedLivesTime(30));  // extends the running period
    // The second grant is added to the end of the first, 60 + 30 minutes in total, not counted
    // from the present.
    EXPECT_EQ(data->Lives.UnlimitedLivesTimeOut, firstEnd + 30 * kMinute);
    EXPECT_TRUE(Stored().HasUnlimitedLives);
    EXPECT_TRUE(actions->HasUnlimitedLives());
    EXPECT_EQ(actions->GetUnlimitedLivesTimeout(), firstEnd + 30 * kMinute);
}

TEST_F(LivesTest, UnlimitedTimeWaitsForServerTime) {
    Start(false);
    EXPECT_FALSE(actions->AddUnlimitedLivesTime(60));
    EXPECT_FALSE(data->Lives.HasUnlimitedLives);
    // Without server time no end can be fixed, so the grant is kept as a plain number of minutes,
    // not ticks, and is saved to survive a restart.
    EXPECT_EQ(data->Lives.UnlimitedLivesTimeOnCache, 60);
    EXPECT_EQ(Stored().UnlimitedLivesTimeOnCache, 60);

    // The answer is queued first, then losing and regaining focus starts a new exchange that picks
    // it up.
    script->Push(time_test::NtpAnswer(time_test::NtpSeconds(rt.deviceClock().UtcNow())));
    rt.SetApplicationFocus(false);
    rt.SetApplicationFocus(true);
    ASSERT_TRUE(RunUntilReal([&] { return serverTime->ServerTimeAvailable(); }));
    EXPECT_TRUE(data->Lives.HasUnlimitedLives);
    EXPECT_EQ(data->Lives.UnlimitedLivesTimeOnCache, 0);
    // The end was fixed at some moment during the wait and Now is read later, so the remaining
    // time may be slightly under 60 minutes but never over.
    EXPECT_GT(data->Lives.UnlimitedLivesTimeOut, Now() + 59 * kMinute);
    EXPECT_LE(data->Lives.UnlimitedLivesTimeOut, Now() + 60 * kMinute);
    EXPECT_TRUE(Stored().HasUnlimitedLives);
}

TEST_F(LivesTest, LivesRegenerateAsServerTimePasses) {
    Start();
    actions->LifeLost();
    actions->LifeLost();
    actions->LifeLost();
    EXPECT_EQ(actions->GetLives(), 2);
    const int64_t due = actions->GetNextLifeTime();
    // The three losses happen without a frame in between, and the period begun by the first is
    // kept by the other two.
    EXPECT_EQ(due, Now() + 20 * kMinute);

    // 45 minutes in steps of one second. Lives come due at 20 and 40 minutes, giving 4, and the
    // next is due at 60, which is 40 minutes after the first due time.
    rt.RunFrames(45 * 60, 1.0f);
    EXPECT_EQ(actions->GetLives(), 4);
    EXPECT_EQ(actions->GetNextLifeTime(), due + 40 * kMinute);
    EXPECT_EQ(Stored().Lives, 4);

    // At 65 minutes the life due at 60 has arrived; the count is full and nothing is pending.
    rt.RunFrames(20 * 60, 1.0f);
    EXPECT_EQ(actions->GetLives(), 5);
    EXPECT_EQ(actions->GetNextLifeTime(), 0);
}

// A player who sets the phone's clock ahead gets no lives for it once server time has been
// measured, whether it is still available or was lost with the focus.
class LivesClockTest : public LivesTest, public testing::WithParamInterface<bool> {};

TEST_P(LivesClockTest, MovingTheDeviceClockADayAheadRefillsNothing) {
    const bool focusLost = GetParam();
    Start();
    SetRecord({1, Now() + 20 * kMinute, false, 0, 0});
    const int64_t due = data->Lives.NextLifeTime;
    // Focus is lost before the clock moves, so the measurement in use was made against the unmoved
    // clock.
    if (focusLost) rt.SetApplicationFocus(false);
    EXPECT_EQ(serverTime->ServerTimeAvailable(), !focusLost);

    // A day holds 72 periods of 20 minutes, so trusting the device clock would fill the lives at
    // once. The loss that follows must also leave the due time alone.
    rt.deviceClock().Move(ticks::kPerDay);
    EXPECT_EQ(actions->GetLives(), 1);
    EXPECT_EQ(actions->GetNextLifeTime(), due);
    actions->LifeLost();
    EXPECT_EQ(actions->GetLives(), 0);
    EXPECT_EQ(Stored().Lives, 0);
    EXPECT_EQ(Stored().NextLifeTime, due);
}

INSTANTIATE_TEST_SUITE_P(ServerTime, LivesClockTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& param) {
                             return param.param ? "AfterFocusLoss" : "WhileAvailable";
                         });

// With no measurement at all the lives run on the device clock, as the fallback has it.
TEST_F(LivesTest, WithoutServerTimeTheDeviceClockCounts) {
    Start(false);
    SetRecord({1, Now() + 20 * kMinute, false, 0, 0});
    rt.deviceClock().Move(ticks::kPerDay);
    EXPECT_EQ(actions->GetLives(), 5);
}

// Builds the modules by hand, because the stored record must be there before the lives module
// initialises and the cache is refreshed before the rules module does. The early call has to leave
// the 15 minutes untouched; Init then applies them, since server time is already available.
TEST_F(LivesTest, CachedUnlimitedTimeAppliesAfterInitWhenServerTimeIsThere) {
    Asset("Vantor/lives_params.json", R"({"initialLives":5})");
    store.SetString("key_lives_data", R"({"Lives":1,"UnlimitedLivesTimeOnCache":15})");
    auto& time = ScriptedTime();
    time.Push(time_test::NtpAnswer(time_test::NtpSeconds(rt.deviceClock().UtcNow())));
    auto& server = AddModule<ServerTimeManager>("ServerTime");
    server.Init();
    ASSERT_TRUE(RunUntilReal([&] { return server.ServerTimeAvailable(); }));
    auto& lives = AddModule<LivesManager>("Lives");
    lives.Init();
    auto& rules = AddModule<LivesActionManager>("LivesActions");
    rules.RefreshUnlimitedLivesCache();  // before Init: not yet
    EXPECT_EQ(lives.Lives.UnlimitedLivesTimeOnCache, 15);
    rules.Init();
    EXPECT_EQ(lives.Lives.UnlimitedLivesTimeOnCache, 0);
    EXPECT_TRUE(lives.Lives.HasUnlimitedLives);
}

}  // namespace

namespace {

using Vantor::Lives::NextLifeCountdown;

TEST(NextLifeCountdownText, Formats) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Fractions are cut off, not rounded, so 3599.9 stays at 59:59. Negative values show as zero,
    // and minutes are not split into hours: 6000 seconds read 100:00.
    for (const Case c : {Case{125.4f, "02:05"}, Case{4, "00:04"}, Case{700, "11:40"}, Case{0, "00:00"},
                         Case{-3, "00:00"}, Case{3599.9f, "59:59"}, Case{6000, "100:00"}}) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(NextLifeCountdown::CountdownText(c.seconds), c.text);
    }
}

TEST_F(LivesTest, CountdownRunsOnTheFixedStepAndRegeneratesAtTheEnd) {
    Start();
    SetRecord({0, Now() + 3 * ticks::kPerSecond + 4 * ticks::kPerSecond / 10, false, 0, 0});
    auto& countdown = AddModule<NextLifeCountdown>("Countdown");
    std::vector<std::string> shown;
    int elapsed = 0;
    // Subscribed before Restart, which redraws straight away.
    auto redrawSub = countdown.Redraw.Subscribe([&](const std::string& text) { shown.push_back(text); });
    auto elapsedSub = countdown.Elapsed.Subscribe([&] { ++elapsed; });
    countdown.Restart();
    ASSERT_EQ(shown, std::vector<std::string>{"00:04"});  // 3.4 s, truncated, plus one

    // 55 steps of 0.02 s make 1.1 s, enough for one more redraw.
    rt.RunFrames(55, 0.02f);  // a little over a second of fixed steps
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_EQ(elapsed, 0);
    // Allows up to 8 s of steps for the remaining time of about 2.3 s.
    ASSERT_TRUE(rt.RunUntil([&] { return elapsed > 0; }, 400, 0.02f));
    EXPECT_EQ(shown.back(), "00:00");
    EXPECT_GE(data->Lives.Lives, 1);  // the device clock moved with the frames
}

}  // namespace
