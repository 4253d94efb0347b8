/*
 * Checks that level and rewarded-video events come out as analytics events with the right names
 * and parameters, and that starting and finishing a level moves the lives count and reaches the
 * publisher kit. Most tests raise a static event by hand and read back what analytics recorded;
 * the last one drives the level actions module, so the whole chain runs. The connectors are
 * reached only through the events they listen to, apart from being switched off.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/lives/level_lives_actions_connector.h"
#include "economy/lives/lives_action_manager.h"
#include "economy/lives/lives_manager.h"
#include "levels/level_firebase_actions_connector.h"
#include "levels/levels_fixture.h"
#include "monetization/rewarded_videos/rewarded_videos_action_manager.h"
#include "presentation/analytics/keldra_events_manager.h"

namespace {

using engine::AnalyticsParameter;
using Vantor::Level::LevelActionsManager;
using Vantor::Level::LevelFirebaseActionsConnector;
using Vantor::Level::LevelsDefaultParamFile;
using Vantor::Level::RewardSetParam;
using Vantor::RewardedVideos::RewardedVideoGO;
using Vantor::RewardedVideos::RewardedVideosActionManager;
using Vantor::RewardedVideos::RewardType;
using Params = std::vector<AnalyticsParameter>;

class LevelConnectors : public levels_test::LevelsTest {
  protected:
    void SetUp() override {
        // Analytics and the level modules come up before the connector is added, so each test
        // begins with the whole path from raised event to recorded event in place.
        StartAnalytics();
        StartAll();
        connector = &AddModule<LevelFirebaseActionsConnector>("LevelFirebaseActionsConnector");
    }
    // Copies the recorded events into the member and returns a reference into that copy, so the
    // reference holds only until the next call, which overwrites the vector. The static event is
    // there so that back() is not called on an empty vector.
    const engine::AnalyticsEvent& Last() const {
        static const engine::AnalyticsEvent kNone;
        events = analytics->Events();
        return events.empty() ? kNone : events.back();
    }

    LevelFirebaseActionsConnector* connector = nullptr;
    mutable std::vector<engine::AnalyticsEvent> events;
};

TEST_F(LevelConnectors, LevelEventsCarryLevelTimeAndScore) {
    LevelActionsManager::OnLevelStarted.Raise(4);
    EXPECT_EQ(Last().name, "level_started");
    EXPECT_EQ(Last().parameters, (Params{{"level", int64_t{4}}}));

    LevelActionsManager::OnLevelFailed.Raise(4, 31.5f, 12);
    EXPECT_EQ(Last().name, "level_failed");
    // 31.5 and 12.5 are exact in binary, so the float raised equals the double expected without a
    // tolerance.
    EXPECT_EQ(Last().parameters, (Params{{"level", int64_t{4}}, {"time", 31.5}, {"score", int64_t{12}}}));

    // Without a reward set: exactly the three.
    LevelActionsManager::OnLevelComplete.Raise(4, 12.5f, 300, nullptr);
    EXPECT_EQ(Last().name, "level_completed");
    EXPECT_EQ(Last().parameters, (Params{{"level", int64_t{4}}, {"time", 12.5}, {"score", int64_t{300}}}));
}

TEST_F(LevelConnectors, ACompletionNamesEachRewardOfTheSetPaid) {
    // The first member of the set stays empty; the reward list is the second. Rewards are numbered
    // from 1 in list order, so the coins become reward_1_* and the hint reward_2_*: nine
    // parameters with the three of the level.
    const RewardSetParam set{{},
                             {{LevelsDefaultParamFile::RewardType::Currency, "currency_coin", 30},
                              {LevelsDefaultParamFile::RewardType::Item, "item_hint", 1}}};
    LevelActionsManager::OnLevelComplete.Raise(3, 0, 0, &set);
    EXPECT_EQ(Last().parameters, (Params{{"level", int64_t{3}},
                                         {"time", 0.0},
                                         {"score", int64_t{0}},
                                         {"reward_1_id", std::string("currency_coin")},
                                         {"reward_1_type", std::string("Currency")},
                                         {"reward_1_amount", int64_t{30}},
                                         {"reward_2_id", std::string("item_hint")},
                                         {"reward_2_type", std::string("Item")},
                                         {"reward_2_amount", int64_t{1}}}));
}

TEST_F(LevelConnectors, AWatchedVideoIsReportedWithTheLevelsItWasWatchedAt) {
    // Two different levels, 8 and 5, so that swapping current_level and selected_level would show.
    data->CurrLevel = 8;
    actions->SetSelectedLevel(5);
    RewardedVideoGO video;
    video.Id = "no_more_lives";
    video.Rewards = {{RewardType::Lives, "", 1}, {RewardType::Currency, "currency_coin", 25}};
    RewardedVideosActionManager::UserEarnedRewardAction.Raise(video);
    EXPECT_EQ(Last().name, "rewarded_video_ad_watched");
    EXPECT_EQ(Last().parameters, (Params{{"rewarded_video_id", std::string("no_more_lives")},
                                         {"current_level", int64_t{8}},
                                         {"selected_level", int64_t{5}},
                                         {"reward_1_id", std::string("")},
                                         {"reward_1_type", std::string("Lives")},
                                         {"reward_1_amount", int64_t{1}},
                                         {"reward_2_id", std::string("currency_coin")},
                                         {"reward_2_type", std::string("Currency")},
                                         {"reward_2_amount", int64_t{25}}}));
}

TEST_F(LevelConnectors, ADisabledConnectorReportsNothing) {
    connector->element().SetActive(false);
    // Counted after the switch-off, so events recorded while the modules started do not matter.
    const size_t before = analytics->Events().size();
    LevelActionsManager::OnLevelStarted.Raise(1);
    LevelActionsManager::OnLevelComplete.Raise(1, 0, 0, nullptr);
    EXPECT_EQ(analytics->Events().size(), before);
}

TEST_F(LevelConnectors, TheLevelFlowReachesTheKitAndTheLives) {
    // In place under its own type and its interface before the modules below are added; the
    // concrete reference is kept to read the recorded calls.
    auto& kit = rt.Provide(std::make_unique<engine::LocalPublisherKit>());
    rt.Alias<engine::PublisherKit>(kit);
    AddModule<Vantor::KeldraEventsManager>("Keldra");
    Asset(
        "Vantor/lives_params.json",
        R"({"useLives": true, "initialLives": 5, "maxNormalLives": 5, "maxTotalLives": 8, "livesRefreshTimeInMinutes": 20})");
    auto& lives = AddModule<Vantor::Lives::LivesManager>("LivesManager");
    lives.Init();
    AddModule<Vantor::Lives::LivesActionManager>("LivesActionManager").Init();
    auto& livesConnector = AddModule<Vantor::Lives::LevelLivesActionsConnector>("LevelLivesActionsConnector");

    actions->SetSelectedLevel(1);
    actions->LevelStart();
    // The start takes one of the 5 initial lives, leaving 4; the completion gives it back, 4 + 1 =
    // 5, which is also maxNormalLives.
    EXPECT_EQ(lives.Lives.Lives, 4);
    actions->levelComplete(0, 0, false, false, false, nullptr, "Default", 4);
    EXPECT_EQ(lives.Lives.Lives, 5);
    using Call = engine::LocalPublisherKit::Call;
    EXPECT_EQ(kit.calls(), (std::vector<Call>{{"level start", 1, 1}, {"level complete", 1, 1}}));
    EXPECT_EQ(analytics->EventNames(), (std::vector<std::string>{"level_started", "level_completed"}));

    // Disabled, the lives connector leaves the lives alone.
    livesConnector.element().SetActive(false);
    // The first start cost a life, so an unchanged 5 after this one shows that the connector no
    // longer listens.
    actions->LevelStart();
    EXPECT_EQ(lives.Lives.Lives, 5);
}

}  // namespace
