/*
 * Checks what analytics events and publisher-kit calls look like when they reach their services,
 * using local versions that record what they receive. The fixture registers the recorders under
 * their service interfaces, adds the modules and runs a few frames; a test then logs through the
 * sink and reads the recorder back. The last test needs no runtime: it writes events to a file and
 * reads them back from there.
 */
#include <gtest/gtest.h>

#include "framework/firebase/firebase_core_manager.h"
#include "platform/services/analytics_services.h"
#include "platform/services/local_services.h"
#include "platform/storage/settings_store.h"
#include "presentation/analytics/firebase_analytics_manager.h"
#include "presentation/analytics/keldra_events_manager.h"
#include "framework/module_fixture.h"

using Vantor::Firebase::FirebaseAnalyticsManager;
using Vantor::Firebase::ParamsDict;

namespace {

class Analytics : public framework_test::ModuleTest {
protected:
    // Call this before using the three pointers below, which are null until then. The recorders
    // are provided and aliased before the modules are added, so the modules can find the services
    // from their first frame. `mode` decides whether the dependency check succeeds.
    void StartCloud(engine::ServiceMode mode) {
        engine::LocalServicesSettings settings;
        settings.dependencies.mode = mode;
        Services(settings);
        analytics = &rt.Provide(std::make_unique<engine::LocalAnalytics>());
        rt.Alias<engine::AnalyticsService>(*analytics);
        kit = &rt.Provide(std::make_unique<engine::LocalPublisherKit>());
        rt.Alias<engine::PublisherKit>(*kit);
        engine::Element& modules = rt.CreateElement("Modules");
        modules.AddComponent<Vantor::Firebase::FirebaseCoreManager>();
        sink = &modules.AddComponent<FirebaseAnalyticsManager>();
        Frames(3);  // the dependency check answers from its thread
    }
    // Borrowed pointers: the runtime owns the objects, so nothing here deletes them.
    engine::LocalAnalytics* analytics = nullptr;
    engine::LocalPublisherKit* kit = nullptr;
    FirebaseAnalyticsManager* sink = nullptr;
};

TEST_F(Analytics, ParametersKeepTheirOrderAndOnlyTheFiveKindsPass) {
    StartCloud(engine::ServiceMode::Works);
    ParamsDict dict;
    // Seven values go in and five come out, in the order they were added. The bool `flag` and the
    // char `initial` are dropped, int32 3 is widened to int64, and the float 1.5 becomes a double.
    dict.Add("level", int32_t{3}).Add("flag", true).Add("time", 1.5f).Add("score", int64_t{9}).Add("id", "hint");
    dict.Add("ratio", 0.25).Add("initial", 'x');
    sink->LogEvent("level_completed", dict);
    const auto events = analytics->Events();
    ASSERT_EQ(events.size(), 1u);
    const auto& p = events[0].parameters;
    const std::vector<engine::AnalyticsParameter> expected = {
        {"level", int64_t{3}}, {"time", 1.5}, {"score", int64_t{9}}, {"id", std::string("hint")}, {"ratio", 0.25}};
    EXPECT_EQ(p, expected);
}

TEST_F(Analytics, NothingIsSentWithoutTheCloudServices) {
    StartCloud(engine::ServiceMode::Unavailable);
    sink->LogEvent("privacy_policy_shown", {});
    EXPECT_TRUE(analytics->Events().empty());
}

TEST_F(Analytics, RewardParametersAreNumberedFromOne) {
    StartCloud(engine::ServiceMode::Works);
    ParamsDict dict;
    dict.Add("rewarded_video_id", "free_coins");
    // Each reward appends an id, a type and an amount after what the dictionary already holds, so
    // two rewards after the video id give 1 + 2 * 3 = 7 names.
    Vantor::Firebase::AddRewardParams(dict, {{"currency_coin", "Currency", 50}, {"item_hint", "Item", 1}});
    sink->LogEvent("rewarded_video_ad_watched", dict);
    const auto events = analytics->Events();
    std::vector<std::string> names;
    for (const auto& p : events.at(0).parameters) names.push_back(p.name);
    EXPECT_EQ(names, (std::vector<std::string>{"rewarded_video_id", "reward_1_id", "reward_1_type", "reward_1_amount",
                                               "reward_2_id", "reward_2_type", "reward_2_amount"}));
}

TEST_F(Analytics, PublisherKitCountsAttemptsPerLevel) {
    StartCloud(engine::ServiceMode::Works);
    auto& keldra = rt.CreateElement("Keldra").AddComponent<Vantor::KeldraEventsManager>();
    // Each start raises the level's count and reports it: 1, 2, 3. Completing reports the count
    // without raising it, so level 7 completes with 3.
    for (int i = 0; i < 3; ++i) keldra.OnLevelStarted(7);
    keldra.OnLevelComplete(7);
    keldra.OnLevelComplete(8);  // never started: attempt 0
    using Call = engine::LocalPublisherKit::Call;
    EXPECT_EQ(kit->calls(), (std::vector<Call>{{"level start", 7, 1}, {"level start", 7, 2}, {"level start", 7, 3},
                                               {"level complete", 7, 3}, {"level complete", 8, 0}}));
    // The count lives in the settings under a key that ends in the level number, so renaming the
    // key would lose stored counts.
    EXPECT_EQ(rt.Get<engine::SettingsStore>().GetInt("keldra_levelstart_attempts_7"), 3);
}

TEST(LocalAnalyticsFile, ListsWhatASessionReported) {
    const auto file = std::filesystem::temp_directory_path() / "vantor-analytics-test.jsonl";
    // Starts from no file, so the events read back come from this run alone.
    std::filesystem::remove(file);
    {
        // The inner block destroys the writer before the file is read, so the result does not
        // depend on when it flushes.
        engine::LocalAnalytics analytics(file);
        analytics.LogEvent("level_started", {{"level", int64_t{1}}});
        analytics.LogEvent("hint_bought", {});
    }
    const auto events = engine::LocalAnalytics::ReadFile(file);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "level_started");
    EXPECT_EQ(events[0].parameters, (std::vector<engine::AnalyticsParameter>{{"level", int64_t{1}}}));
    EXPECT_EQ(events[1].name, "hint_bought");
    std::filesystem::remove(file);
}

}  // namespace
