/*
 * Plays rewarded videos through RewardedVideosActionManager and checks the events raised, the
 * rewards paid and the waiting time between videos. ShowAd announces at once that a video is shown
 * or has failed; a frame later the video ends, the rewards are paid, and the earned and closed
 * events follow. The fixture writes the four events into a journal as "event id" texts, so the
 * tests can compare both their order and their number. Coins, hints and lives come from real
 * economy modules, and time comes from a device clock the tests can set.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/lives/lives_action_manager.h"
#include "economy/lives/lives_manager.h"
#include "levels/levels_fixture.h"
#include "monetization/rewarded_videos/rewarded_videos_action_manager.h"

namespace {

using engine::LogLevel;
using Vantor::RewardedVideos::RewardedVideoGO;
using Vantor::RewardedVideos::RewardedVideosActionManager;
using Vantor::RewardedVideos::RewardType;
using Outcome = RewardedVideosActionManager::LocalAdOutcome;

// "coins" pays 50 coins, 2 hints and a life; "hint" pays nothing and waits 30 s between
// rewards; "twice" is listed twice, and the later entry pays 7 coins.
constexpr const char* kParams = R"({"useTestAds": false, "rewardedVideos": [
    {"id": "coins", "androidAdUnitID": "a1", "iOSAdUnitID": "i1", "rewards": [
        {"type": 0, "id": "currency_coin", "amount": 50}, {"type": 1, "id": "item_hint", "amount": 2},
        {"type": 2, "amount": 1}]},
    {"id": "hint", "adsIntervalInSeconds": 30, "loadRetryTimeInSeconds": 15, "loadRetryAttempts": 3},
    {"id": "twice", "rewards": [{"type": 0, "id": "currency_coin", "amount": 3}]},
    {"id": "twice", "rewards": [{"type": 7, "id": "currency_coin", "amount": 7}]}
]})";

// Subscribes in the constructor, before SetUp creates the manager; this works because the events
// are static members of the manager class.
class RewardedVideos : public levels_test::LevelsTest {
  protected:
    RewardedVideos() {
        for (auto* event :
             {&RewardedVideosActionManager::AdShownAction, &RewardedVideosActionManager::AdFailedToShowAction,
              &RewardedVideosActionManager::UserEarnedRewardAction,
              &RewardedVideosActionManager::AdClosedAction}) {
            // The loop only has a pointer to the event, so its name is found by comparing
            // addresses. "closed" is the fallback, so a fifth event added to the list needs a
            // branch of its own or it would be journalled as closed.
            const char* name = event == &RewardedVideosActionManager::AdShownAction            ? "shown"
                               : event == &RewardedVideosActionManager::AdFailedToShowAction   ? "failed"
                               : event == &RewardedVideosActionManager::UserEarnedRewardAction ? "earned"
                                                                                               : "closed";
            // The handler captures this and writes to the journal, so the subscription must not
            // outlive the fixture; its handle is kept as a member. The captured name points to a
            // string literal and stays valid.
            subscriptions.push_back(event->Subscribe([this, name](const RewardedVideoGO& video) {
                journal.push_back(std::string(name) + " " + video.Id);
            }));
        }
    }
    void SetUp() override {
        StartEconomy();
        // Lives start at 5, the normal maximum, with room up to 8, so a rewarded life is visible
        // as 6 and isn't cut off.
        Asset(
            "Vantor/lives_params.json",
            R"({"useLives": true, "initialLives": 5, "maxNormalLives": 5, "maxTotalLives": 8, "livesRefreshTimeInMinutes": 20})");
        lives = &AddModule<Vantor::Lives::LivesManager>("LivesManager");
        lives->Init();
        AddModule<Vantor::Lives::LivesActionManager>("LivesActionManager").Init();
        Asset("Vantor/rewarded_videos_params.json", kParams);
        // Comes after the currency, item and lives modules, which are the ones its rewards go to.
        videos = &AddModule<RewardedVideosActionManager>("RewardedVideos");
        videos->Init();
    }

    Vantor::Lives::LivesManager* lives = nullptr;
    RewardedVideosActionManager* videos = nullptr;
    std::vector<engine::Subscription> subscriptions;
};

TEST_F(RewardedVideos, PlacementsComeFromTheParameterFile) {
    EXPECT_TRUE(rt.log().Contains("Rewarded Videos Manager Inicializado", LogLevel::Info));
    EXPECT_TRUE(videos->initialized);
    const auto& placements = videos->rewardedVideos();
    // Both entries named "twice" stay in the list, so an index follows the order in the file and
    // doesn't identify a unique id.
    ASSERT_EQ(placements.size(), 4u);
    EXPECT_EQ(placements[0].AndroidAdUnitId, "a1");
    EXPECT_EQ(placements[0].IOSAdUnitId, "i1");
    ASSERT_EQ(placements[0].Rewards.size(), 3u);
    EXPECT_EQ(placements[0].Rewards[1].RewardType, RewardType::Item);
    EXPECT_EQ(placements[0].Rewards[2].RewardType, RewardType::Lives);
    EXPECT_EQ(placements[1].AdsIntervalInSeconds, 30);
    EXPECT_EQ(placements[1].LoadRetryTimeInSeconds, 15);
    EXPECT_EQ(placements[1].LoadRetryAttempts, 3);
    EXPECT_EQ(placements[3].Rewards[0].RewardType, RewardType::Currency) << "an unknown type is a currency";
    // Zero stands for a placement that has not given a reward yet.
    EXPECT_EQ(placements[0].LastVideoShownTime, 0);
}

TEST_F(RewardedVideos, AWatchedVideoPaysItsRewardsBeforeAnnouncingThem) {
    // Starting at -1, which no balance here can be, shows whether the handler ran at all.
    int64_t coinsSeen = -1, hintsSeen = -1;
    int livesSeen = -1;
    // Reads the balances inside the event itself. Checking them after the frame would not show
    // whether the payment came before the announcement.
    auto earned = RewardedVideosActionManager::UserEarnedRewardAction.Subscribe([&](const RewardedVideoGO&) {
        coinsSeen = Coins();
        hintsSeen = Hints();
        livesSeen = lives->Lives.Lives;
    });
    videos->ShowAd("coins");
    EXPECT_EQ(journal, std::vector<std::string>{"shown coins"});
    EXPECT_TRUE(videos->Showing());
    EXPECT_EQ(Coins(), 100) << "nothing is paid before the video has played";
    // The video ends in the next frame, which brings the payment and both remaining events.
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"shown coins", "earned coins", "closed coins"}));
    EXPECT_EQ(coinsSeen, 150);
    EXPECT_EQ(hintsSeen, 2);
    EXPECT_EQ(livesSeen, 6);
    // The new balance is already in the store and nothing is left unsaved, so a paid reward
    // doesn't depend on a later save.
    EXPECT_EQ(store.GetString("key_currency_currency_coin_data"),
              R"({"Id":"currency_coin","Amount":150,"LevelUnlock":0})");
    EXPECT_NE(store.GetString("key_item_item_hint_data").find(R"("Amount":2)"), std::string::npos);
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_EQ(videos->rewardedVideos()[0].LastVideoShownTime, rt.deviceClock().UtcNow());
    EXPECT_TRUE(rt.log().Contains("Rewarded Ad reward earned: coins", LogLevel::Info));
    EXPECT_TRUE(rt.log().Contains("Reward Ad Closed: coins", LogLevel::Info));
    EXPECT_FALSE(videos->Showing());
}

TEST_F(RewardedVideos, AnUnknownIdRaisesNothing) {
    videos->ShowAd("nothing");
    // Two frames give a delayed event the chance to appear, so the empty journal covers more than
    // the call itself.
    Frames(2);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(WarningsContaining("no rewarded video placement has the id nothing"), 1u);
    EXPECT_FALSE(videos->IsAdAvailable("nothing"));
    // A timeout of 0 goes together with "not available" here, so 0 alone must not be read as ready
    // to show.
    EXPECT_EQ(videos->GetAdRefreshTimeout("nothing"), 0.f);
}

TEST_F(RewardedVideos, TheLaterOfTwoPlacementsWithOneIdIsTheOneShown) {
    videos->ShowAd("twice");
    Frames(1);
    // 100 + 7 = 107: only the later entry pays, neither the 3 coins of the earlier one nor both.
    EXPECT_EQ(Coins(), 107);
    // The time of the reward is kept per entry, so the unused duplicate remains at 0.
    EXPECT_EQ(videos->rewardedVideos()[2].LastVideoShownTime, 0);
    EXPECT_NE(videos->rewardedVideos()[3].LastVideoShownTime, 0);
}

TEST_F(RewardedVideos, TheIntervalRunsFromTheLastReward) {
    videos->ShowAd("hint");
    // The first video plays despite the 30 s interval, because no reward has started the clock
    // yet.
    Frames(1);
    journal.clear();
    const int64_t rewardedAt = videos->rewardedVideos()[1].LastVideoShownTime;
    // The clock counts ten million units a second, so 299,000,000 units are 29.9 s and 300,000,000
    // are the full 30 s.
    rt.deviceClock().SetUtc(rewardedAt + 299'000'000);  // 29.9 s
    EXPECT_FALSE(videos->IsAdAvailable("hint"));
    // With 29.9 s gone the answer is 29, which fits the whole seconds passed and not the 0.1 s
    // still to wait.
    EXPECT_EQ(videos->GetAdRefreshTimeout("hint"), 29.f);
    videos->ShowAd("hint");
    // The refusal is raised inside ShowAd, so no frame is needed before the journal is read.
    EXPECT_EQ(journal, std::vector<std::string>{"failed hint"});
    // The limit is inclusive: at exactly 30 s the placement is available again.
    rt.deviceClock().SetUtc(rewardedAt + 300'000'000);
    EXPECT_TRUE(videos->IsAdAvailable("hint"));
    videos->ShowAd("hint");
    EXPECT_EQ(journal, (std::vector<std::string>{"failed hint", "shown hint"}));
}

TEST_F(RewardedVideos, AVideoThatCannotPlayOrIsClosedEarlyPaysNothing) {
    struct Case {
        Outcome outcome;
        std::vector<std::string> events;
        bool available;
    };
    // An unavailable video never opens and so has no closed event, while one closed early has both
    // shown and closed but no earned event in between.
    const Case cases[] = {
        {Outcome::Unavailable, {"failed coins"}, false},
        {Outcome::ClosedEarly, {"shown coins", "closed coins"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        // Both cases run on one fixture, so the journal is emptied each time; balances need no
        // reset because neither case pays.
        journal.clear();
        videos->localAdOutcome = c.outcome;
        EXPECT_EQ(videos->IsAdAvailable("coins"), c.available);
        videos->ShowAd("coins");
        Frames(2);
        EXPECT_EQ(journal, c.events);
        EXPECT_EQ(Coins(), 100);
        EXPECT_EQ(lives->Lives.Lives, 5);
        EXPECT_EQ(videos->rewardedVideos()[0].LastVideoShownTime, 0)
            << "the interval clock starts only with a reward";
    }
}

TEST_F(RewardedVideos, ASecondShowWhileOneIsPlayingIsRefused) {
    videos->ShowAd("coins");
    // Called in the same frame, while the first video is still on. The refusal has its own failed
    // event and leaves the first video to finish and pay once: 150 coins, not 200.
    videos->ShowAd("coins");
    Frames(2);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"shown coins", "failed coins", "earned coins", "closed coins"}));
    EXPECT_EQ(Coins(), 150);
}

}  // namespace
