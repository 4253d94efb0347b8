/*
 * Counts down to the next life and offers two ways to get lives sooner, a rewarded video and a
 * currency purchase. Init reads the offers, sets the timer and starts the counting, and
 * FixedUpdate does nothing until then. The countdown, the purchase, the close button and a reward
 * that leaves the player with a life all finish in Close, which stops the counting and plays the
 * closing.
 */
#include "popups/no_more_lives/no_more_lives_popup_manager.h"

#include "economy/currency/currency_manager.h"
#include "economy/lives/lives_action_manager.h"
#include "economy/lives/next_life_countdown.h"
#include "framework/params/data_default_params_helper.h"
#include "framework/params/remote_config_params.h"
#include "framework/time/server_time_manager.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "popups/level_popups_common.h"

namespace Vantor::Lives {

// A failed read leaves useCurrency false, so Init hides the currency button.
NoMoreLivesPopupParamFile ReadNoMoreLivesPopupParams() {
    try {
        return DataDefaultParamsHelper::GetRemoteParam<NoMoreLivesPopupParamFile>(
            RemoteConfigParams::key_no_more_lives_popup_params,
            RemoteConfigParams::file_no_more_lives_popup_params);
    } catch (const std::exception& e) {
        engine::LogError(std::string(RemoteConfigParams::file_no_more_lives_popup_params) + ": " + e.what());
    }
    return {};
}

void NoMoreLivesPopupManager::Awake() {
    sb.reserve(10);
}

void NoMoreLivesPopupManager::OnEnable() {
    userEarnedReward_ = RewardedVideos::RewardedVideosActionManager::UserEarnedRewardAction.Subscribe(
        [this](const RewardedVideos::RewardedVideoGO& go) { UserEarnedReward(go); });
}

void NoMoreLivesPopupManager::OnDisable() {
    userEarnedReward_.Reset();
}

void NoMoreLivesPopupManager::Init() {
    paramFile = ReadNoMoreLivesPopupParams();
    rewardedVideoId = paramFile.rewardedVideoId;
    auto* lives = LivesActionManager::instance;
    const int64_t next = lives ? lives->GetNextLifeTime() : 0;
    auto* serverTime = Time::ServerTimeManager::instance;
    // Server time is preferred; the device's local clock is used only when there is no
    // ServerTimeManager.
    const int64_t now = serverTime ? serverTime->ServerTime() : runtime().deviceClock().LocalNow();
    // The extra second keeps the countdown from ending before the life is due: 90 seconds to go
    // gives 91. A time 5 seconds past gives -4, and the next FixedUpdate closes the popup.
    timer = static_cast<float>((next - now) / engine::ticks::kPerSecond + 1);
    refreshTimer = 0;
    counting_ = true;
    RefreshTimer();

    const auto* currencies = Currency::CurrencyManager::instance;
    const auto* currency =
        currencies && paramFile.useCurrency ? currencies->Currency(paramFile.currencyId) : nullptr;
    // The offer needs useCurrency, a known currency and a balance that covers the price; a balance
    // equal to the price is enough.
    const bool affordable = currency && currency->Amount() >= paramFile.currencyAmount;
    Level::SetActive(currencyButtonBg, affordable);
    if (!affordable) return;
    // An affordable offer implies that currencies is not null, so it needs no check of its own.
    if (currencyImage) currencyImage->sprite = currencies->CurrencyIcon(paramFile.currencyId);
    if (currencyAmountText) currencyAmountText->SetText(std::to_string(paramFile.currencyAmount));
}

void NoMoreLivesPopupManager::RefreshTimer() {
    sb = NextLifeCountdown::CountdownText(timer);
    if (timerText) timerText->SetText(sb);
}

void NoMoreLivesPopupManager::FixedUpdate(float dt) {
    if (!counting_) return;
    timer -= dt;
    refreshTimer += dt;
    if (refreshTimer >= 1) {
        RefreshTimer();
        // Subtracting 1 rather than resetting to 0 keeps the remainder: 1.02 leaves 0.02, so the
        // text does not fall behind the timer.
        refreshTimer -= 1;
    }
    if (timer <= 0) {
        if (auto* lives = LivesActionManager::instance) lives->GetLives();
        Close();
    }
}

void NoMoreLivesPopupManager::Close() {
    // Cleared before the closing starts; otherwise FixedUpdate would see the expired timer and
    // call Close again at each step while the transition plays.
    counting_ = false;
    Level::CloseThen(popupManager, {});
}

void NoMoreLivesPopupManager::RewardedVideoButtonPressed() {
    if (Level::Closing(popupManager)) return;
    if (auto* videos = RewardedVideos::RewardedVideosActionManager::instance) videos->ShowAd(rewardedVideoId);
}

void NoMoreLivesPopupManager::CurrencyButtonPressed() {
    // Once the closing has begun, a second tap must not pay again.
    if (Level::Closing(popupManager)) return;
    // The offer is shown only when affordable; the balance is not checked again here.
    if (auto* currencies = Currency::CurrencyManager::instance) {
        if (auto* currency = currencies->Currency(paramFile.currencyId)) {
            // The new balance is saved before the lives are added: 120 with a price of 100 is
            // stored as 20.
            currency->SetAmount(currency->Amount() - paramFile.currencyAmount);
            currencies->save();
        }
    }
    if (auto* lives = LivesActionManager::instance) lives->AddLives(paramFile.currencyLivesReward);
    Close();
}

void NoMoreLivesPopupManager::CloseButtonPressed() {
    if (Level::Closing(popupManager)) return;
    Close();
}

void NoMoreLivesPopupManager::UserEarnedReward(const RewardedVideos::RewardedVideoGO&) {
    auto* lives = LivesActionManager::instance;
    // The reward's id is not compared and no lives are added here. The popup closes if GetLives
    // now reports at least one; otherwise the countdown goes on.
    if (lives && lives->GetLives() > 0) Close();
}

}  // namespace Vantor::Lives
