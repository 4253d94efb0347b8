#pragma once

#include <cstdint>

#include "levels/levels_default_param_file.h"
#include "monetization/rewarded_videos/rewarded_videos_action_manager.h"
#include "platform/core/component.h"
#include "presentation/analytics/firebase_analytics_manager.h"

namespace Vantor::Level {

// Reports the level events, and the rewarded videos watched with the levels they were watched
// at, to analytics. Listens while enabled.
class LevelFirebaseActionsConnector : public engine::Component {
  public:
    // Cleared and refilled for every event.
    Firebase::ParamsDict dict;

    void OnLevelStarted(int32_t level);
    void OnLevelCompleted(int32_t level, float timeSeconds, int64_t score, const RewardSetParam* rewardSet);
    void OnLevelFailed(int32_t level, float time, int64_t score);
    void OnRewardedVideoRewardEarned(const RewardedVideos::RewardedVideoGO& videoGO);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Subscription levelStarted_, levelComplete_, levelFailed_, rewardEarned_;
};

}  // namespace Vantor::Level
