#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/module/vantor_module.h"
#include "monetization/rewarded_videos/rewarded_videos_default_param_file.h"
#include "platform/core/event.h"
#include "platform/core/routine.h"

namespace Vantor::RewardedVideos {

// A type other than 1 or 2 in the parameter file is taken as Currency.
enum class RewardType : int32_t { Currency = 0, Item = 1, Lives = 2 };

// One placement at run time.
struct RewardedVideoGO {
    struct RewardGO {
        RewardedVideos::RewardType RewardType = RewardedVideos::RewardType::Currency;
        std::string Id;
        int64_t Amount = 0;
    };
    std::string Id;
    int32_t AdsIntervalInSeconds = 0;
    int32_t LoadRetryTimeInSeconds = 0;
    int32_t LoadRetryAttempts = 0;
    int32_t CurrLoadRetryAttempts = 0;
    int64_t LastVideoShownTime = 0;
    std::vector<RewardGO> Rewards;
    std::string AndroidAdUnitId;
    std::string IOSAdUnitId;
};

const char* ToString(RewardType type);

// The owner of every rewarded video placement. Callers ShowAd(id) and listen for
// UserEarnedRewardAction with their own placement id; the placement's configured rewards are
// paid before that event is raised.
class RewardedVideosActionManager : public VantorModule {
public:
    static inline RewardedVideosActionManager* instance = nullptr;

    static inline engine::Event<const RewardedVideoGO&> AdLoadedAction;
    static inline engine::Event<const RewardedVideoGO&> AdFailedToLoadAction;
    static inline engine::Event<const RewardedVideoGO&> AdFailedToShowAction;
    static inline engine::Event<const RewardedVideoGO&> UserEarnedRewardAction;
    static inline engine::Event<const RewardedVideoGO&> AdClosedAction;
    static inline engine::Event<const RewardedVideoGO&> AdShownAction;

    RewardedVideosActionManager() { moduleType = ModuleType::Rewarded_Videos; }

    void Init() override;
    void ShowAd(const std::string& adId);
    bool IsAdAvailable(const std::string& adId) const;
    float GetAdRefreshTimeout(const std::string& adId) const;

    const std::vector<RewardedVideoGO>& rewardedVideos() const { return rewardedVideos_; }
    const RewardedVideosDefaultParamFile& RewardedVideosParams() const { return params_; }

    // How the local stand-in for a video ends, until the ads placeholder exists: watched to the
    // end (rewards paid), not loaded (the show is refused), or closed before the reward.
    enum class LocalAdOutcome { Watched, Unavailable, ClosedEarly };
    LocalAdOutcome localAdOutcome = LocalAdOutcome::Watched;

    // Whether a video is on screen now (shown, not yet closed).
    bool Showing() const { return showing_; }

protected:
    void Awake() override { ClaimInstance(instance); }
    // A video cut off with its routine counts as closed.
    void OnDisable() override { showing_ = false; }
    void OnDestroy() override { ReleaseInstance(instance); }

private:
    // The last placement with the id (a later entry of the file wins), or null.
    const RewardedVideoGO* Find(const std::string& adId) const;
    int64_t SecondsSinceLastReward(const RewardedVideoGO& video) const;
    engine::Routine PlayLocalAd(size_t index, LocalAdOutcome outcome);
    void PayRewards(const RewardedVideoGO& video) const;

    RewardedVideosDefaultParamFile params_;
    std::vector<RewardedVideoGO> rewardedVideos_;
    bool showing_ = false;
};

}  // namespace Vantor::RewardedVideos
