/*
 * Forwards level starts, completions, failures and earned video rewards to Firebase Analytics.
 * Enabling makes the four subscriptions and disabling drops them; in between, each handler clears
 * the shared dict, fills it and logs it under its own event name. Because the dict is one reused
 * member, a handler has to finish its clear, fill and log before another begins.
 */
#include "levels/level_firebase_actions_connector.h"

#include <vector>

#include "levels/level_actions_manager.h"

namespace Vantor::Level {

void LevelFirebaseActionsConnector::OnEnable() {
    // The callbacks capture this, so the subscriptions must not outlive the component; OnDisable
    // resets all four.
    levelStarted_ =
        LevelActionsManager::OnLevelStarted.Subscribe([this](int32_t level) { OnLevelStarted(level); });
    levelComplete_ = LevelActionsManager::OnLevelComplete.Subscribe(
        [this](int32_t level, float time, int64_t score, const RewardSetParam* set) {
            OnLevelCompleted(level, time, score, set);
        });
    levelFailed_ = LevelActionsManager::OnLevelFailed.Subscribe(
        [this](int32_t level, float time, int64_t score) { OnLevelFailed(level, time, score); });
    rewardEarned_ = RewardedVideos::RewardedVideosActionManager::UserEarnedRewardAction.Subscribe(
        [this](const RewardedVideos::RewardedVideoGO& video) { OnRewardedVideoRewardEarned(video); });
}

void LevelFirebaseActionsConnector::OnDisable() {
    levelStarted_.Reset();
    levelComplete_.Reset();
    levelFailed_.Reset();
    rewardEarned_.Reset();
}

void LevelFirebaseActionsConnector::OnLevelStarted(int32_t level) {
    // Without the clear, values of the previous event, such as a score, would go out with this
    // one.
    dict.Clear();
    dict.Add("level", level);
    Firebase::FirebaseAnalyticsManager::Log("level_started", dict);
}

void LevelFirebaseActionsConnector::OnLevelCompleted(int32_t level, float timeSeconds, int64_t score,
                                                     const RewardSetParam* rewardSet) {
    dict.Clear();
    dict.Add("level", level).Add("time", timeSeconds).Add("score", score);
    // A null set means that the completion paid nothing; the event is still logged, just without
    // reward parameters.
    if (rewardSet) {
        std::vector<Firebase::RewardParam> rewards;
        for (const RewardItemParam& reward : rewardSet->rewards)
            rewards.push_back({reward.id, ToString(reward.type), reward.amount});
        Firebase::AddRewardParams(dict, rewards);
    }
    Firebase::FirebaseAnalyticsManager::Log("level_completed", dict);
}

void LevelFirebaseActionsConnector::OnLevelFailed(int32_t level, float time, int64_t score) {
    dict.Clear();
    dict.Add("level", level).Add("time", time).Add("score", score);
    Firebase::FirebaseAnalyticsManager::Log("level_failed", dict);
}

void LevelFirebaseActionsConnector::OnRewardedVideoRewardEarned(
    const RewardedVideos::RewardedVideoGO& videoGO) {
    const LevelActionsManager* levels = LevelActionsManager::instance;
    dict.Clear();
    // Without a level module both levels are reported as 0, so the watched video is still counted.
    dict.Add("rewarded_video_id", videoGO.Id)
        .Add("current_level", levels ? levels->getCurrLevel() : 0)
        .Add("selected_level", levels ? levels->getSelectedLevel() : 0);
    std::vector<Firebase::RewardParam> rewards;
    for (const auto& reward : videoGO.Rewards)
        rewards.push_back({reward.Id, RewardedVideos::ToString(reward.RewardType), reward.Amount});
    Firebase::AddRewardParams(dict, rewards);
    Firebase::FirebaseAnalyticsManager::Log("rewarded_video_ad_watched", dict);
}

}  // namespace Vantor::Level
