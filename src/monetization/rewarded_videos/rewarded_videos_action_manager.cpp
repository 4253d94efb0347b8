/*
 * Offers rewarded video placements and plays them with a locally chosen outcome. Init builds the
 * placement list from the parameters. ShowAd then checks the outcome, the showing_ flag and the
 * placement's interval before it starts PlayLocalAd, which finishes the video on the next frame. A
 * watched video raises shown, earned and closed in that order, with the rewards paid before
 * earned; one that is not watched skips the payment and the earned event.
 */
#include "monetization/rewarded_videos/rewarded_videos_action_manager.h"

#include "economy/currency/currency_manager.h"
#include "economy/items/item_manager.h"
#include "economy/lives/lives_action_manager.h"
#include "framework/params/data_default_params_helper.h"
#include "framework/params/remote_config_params.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"

namespace Vantor::RewardedVideos {

namespace {

RewardedVideosDefaultParamFile ReadParams() {
    try {
        return DataDefaultParamsHelper::GetRemoteParam<RewardedVideosDefaultParamFile>(
            RemoteConfigParams::key_rewarded_videos_params, RemoteConfigParams::file_rewarded_videos_params);
    } catch (const std::exception& e) {
        engine::LogError(std::string(RemoteConfigParams::file_rewarded_videos_params) + ": " + e.what());
    }
    return {};
}

// Numbers without a case of their own count as currency, so 0 and 7 give the same result.
RewardType TypeOf(int32_t type) {
    switch (type) {
        case 1:
            return RewardType::Item;
        case 2:
            return RewardType::Lives;
        default:
            return RewardType::Currency;
    }
}

}  // namespace

const char* ToString(RewardType type) {
    switch (type) {
        case RewardType::Currency:
            return "Currency";
        case RewardType::Item:
            return "Item";
        case RewardType::Lives:
            return "Lives";
    }
    // Reached only by a value outside the enumerators; it keeps the result a valid string.
    return "Currency";
}

void RewardedVideosActionManager::Init() {
    // Rebuilding the list also discards the recorded reward times, and clearing showing_ lets a
    // new video start even if one was pending.
    rewardedVideos_.clear();
    showing_ = false;
    params_ = ReadParams();
    for (const auto& placement : params_.rewardedVideos) {
        RewardedVideoGO video;
        video.Id = placement.id;
        video.AdsIntervalInSeconds = placement.adsIntervalInSeconds;
        video.LoadRetryTimeInSeconds = placement.loadRetryTimeInSeconds;
        video.LoadRetryAttempts = placement.loadRetryAttempts;
        video.AndroidAdUnitId = placement.androidAdUnitID;
        video.IOSAdUnitId = placement.iOSAdUnitID;
        for (const auto& reward : placement.rewards)
            video.Rewards.push_back({TypeOf(reward.type), reward.id, reward.amount});
        rewardedVideos_.push_back(std::move(video));
    }
    engine::LogInfo("Rewarded Videos Manager Inicializado");
    ReportInitialized();
}

const RewardedVideoGO* RewardedVideosActionManager::Find(const std::string& adId) const {
    // Searches from the back, so the last of several placements with the same id wins. The pointer
    // leads into rewardedVideos_ and is valid only until Init rebuilds the list.
    for (auto it = rewardedVideos_.rbegin(); it != rewardedVideos_.rend(); ++it)
        if (it->Id == adId) return &*it;
    return nullptr;
}

int64_t RewardedVideosActionManager::SecondsSinceLastReward(const RewardedVideoGO& video) const {
    // Whole seconds only: 29.9 seconds count as 29, so an interval of 30 is not over yet.
    return (runtime().deviceClock().UtcNow() - video.LastVideoShownTime) / engine::ticks::kPerSecond;
}

bool RewardedVideosActionManager::IsAdAvailable(const std::string& adId) const {
    const RewardedVideoGO* video = Find(adId);
    if (!video || localAdOutcome == LocalAdOutcome::Unavailable) return false;
    // The exact end of the interval already counts as available.
    return SecondsSinceLastReward(*video) >= video->AdsIntervalInSeconds;
}

float RewardedVideosActionManager::GetAdRefreshTimeout(const std::string& adId) const {
    const RewardedVideoGO* video = Find(adId);
    // These are the seconds elapsed since the last reward, counting up, not the seconds left to
    // wait. An unknown id gives 0.
    return video ? static_cast<float>(SecondsSinceLastReward(*video)) : 0.f;
}

void RewardedVideosActionManager::ShowAd(const std::string& adId) {
    const RewardedVideoGO* video = Find(adId);
    if (!video) {
        engine::LogWarning("Warning: no rewarded video placement has the id " + adId);
        return;
    }
    // One video at a time: a second tap while one plays must not pay twice.
    if (localAdOutcome == LocalAdOutcome::Unavailable || showing_ ||
        SecondsSinceLastReward(*video) < video->AdsIntervalInSeconds) {
        AdFailedToShowAction.Raise(*video);
        return;
    }
    // The routine gets an index because a pointer would dangle if Init rebuilt the list before the
    // next frame.
    const auto index = static_cast<size_t>(video - rewardedVideos_.data());
    // Set before the event is raised, so a handler that calls ShowAd again is refused instead of
    // starting a second video.
    showing_ = true;
    AdShownAction.Raise(*video);
    // A handler may have run Init, which clears the flag; the routine is then not started. If the
    // routine cannot start, the flag is dropped, as otherwise no later video could be shown.
    if (showing_ && !StartRoutine(PlayLocalAd(index, localAdOutcome))) showing_ = false;
}

engine::Routine RewardedVideosActionManager::PlayLocalAd(size_t index, LocalAdOutcome outcome) {
    co_await engine::NextFrame();
    // Cleared before the events below, so their handlers may already show another placement.
    showing_ = false;
    // The list may have become shorter during the wait; the video then ends without payment or a
    // closed event.
    if (index >= rewardedVideos_.size()) co_return;
    RewardedVideoGO& video = rewardedVideos_[index];
    if (outcome == LocalAdOutcome::Watched) {
        // Stamped before paying and raising, so handlers that ask for availability see the
        // interval already running. A video that was not watched leaves the time alone and can be
        // tried again at once.
        video.LastVideoShownTime = runtime().deviceClock().UtcNow();
        PayRewards(video);
        engine::LogInfo("Rewarded Ad reward earned: " + video.Id);
        UserEarnedRewardAction.Raise(video);
    }
    engine::LogInfo("Reward Ad Closed: " + video.Id);
    AdClosedAction.Raise(video);
}

// Adds each reward to its module's current amount. A missing module is logged and only its own
// rewards are lost, as the loop goes on with the rest.
void RewardedVideosActionManager::PayRewards(const RewardedVideoGO& video) const {
    auto* currencies = Currency::CurrencyManager::instance;
    auto* items = Item::ItemManager::instance;
    for (const auto& reward : video.Rewards) {
        switch (reward.RewardType) {
            case RewardType::Currency:
                if (!currencies)
                    engine::LogError("Error: no currency module to pay the reward " + reward.Id);
                else if (auto* currency = currencies->Currency(reward.Id))
                    currency->SetAmount(currency->Amount() + reward.Amount);
                break;
            case RewardType::Item:
                if (!items)
                    engine::LogError("Error: no item module to pay the reward " + reward.Id);
                else if (auto* item = items->Item(reward.Id))
                    item->SetAmount(item->Amount() + reward.Amount);
                else
                    engine::LogError("Error: Item " + reward.Id + " no existe");
                break;
            case RewardType::Lives:
                if (auto* lives = Lives::LivesActionManager::instance)
                    lives->AddLives(static_cast<int32_t>(reward.Amount));
                else
                    engine::LogError("Error: no lives module to pay the reward of " + video.Id);
                break;
        }
    }
    // Saved once after the loop, so a video with several rewards does not save after each of them.
    if (currencies) currencies->save();
    if (items) items->Save();
}

}  // namespace Vantor::RewardedVideos
