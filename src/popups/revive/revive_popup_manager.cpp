/*
 * Offers a second chance after a failed try, for a watched video or for currency, and reports once
 * whether the player took it. Two popups share the parameter record and the helpers that check and
 * take the price. In both, a video press only starts the ad; the revive follows when the reward
 * event arrives with the matching id. They differ in order: the standard popup hands its result to
 * the closing step, the currency one calls its action and then closes.
 */
#include "popups/revive/revive_popup_manager.h"

#include "economy/currency/currency_manager.h"
#include "framework/params/data_default_params_helper.h"
#include "framework/params/remote_config_params.h"
#include "platform/core/log.h"
#include "popups/level_popups_common.h"

namespace Vantor::Level {

using RewardedVideos::RewardedVideosActionManager;

RevivePopupParamFile ReadRevivePopupParams() {
    try {
        return DataDefaultParamsHelper::GetRemoteParam<RevivePopupParamFile>(
            RemoteConfigParams::key_revive_popup_params, RemoteConfigParams::file_revive_popup_params);
    } catch (const std::exception& e) {
        engine::LogError(std::string(RemoteConfigParams::file_revive_popup_params) + ": " + e.what());
    }
    return {};
}

// A switched-off offer, a missing manager and an unknown currency all end as a null pointer and so
// give false. The exact price is enough: with a price of 100, a balance of 100 passes and 99 does
// not.
bool CanPayRevive(const RevivePopupParamFile& params) {
    const auto* currencies = Currency::CurrencyManager::instance;
    const auto* currency =
        currencies && params.useCurrency ? currencies->Currency(params.currencyId) : nullptr;
    return currency && currency->Amount() >= params.currencyAmount;
}

// Expects CanPayRevive to have held, as the price is subtracted without a comparison here. The
// save comes after the new amount is set, so that the lowered balance is what gets stored.
void PayRevive(const RevivePopupParamFile& params) {
    auto* currencies = Currency::CurrencyManager::instance;
    auto* currency = currencies ? currencies->Currency(params.currencyId) : nullptr;
    if (!currency) return;
    currency->SetAmount(currency->Amount() - params.currencyAmount);
    currencies->save();
}

namespace {

void ShowPrice(const RevivePopupParamFile& params, const engine::Ref<engine::ui::Image>& iconImage,
               const engine::Ref<engine::ui::Text>& amountText) {
    if (iconImage)
        if (const auto* currencies = Currency::CurrencyManager::instance)
            iconImage->sprite = currencies->CurrencyIcon(params.currencyId);
    if (amountText) amountText->SetText(std::to_string(params.currencyAmount));
}

// A video on screen holds the countdown, as a phone pauses the game under a full-screen ad.
bool VideoShowing() {
    const auto* videos = RewardedVideosActionManager::instance;
    return videos && videos->Showing();
}

}  // namespace

// ---- The standard revive popup ----

void RevivePopupManager::Awake() {
    reviveParams = ReadRevivePopupParams();
    timer = static_cast<float>(reviveParams.timerInSeconds);
    // The countdown runs only when video is the sole offer. Once the currency offer is on, there
    // is no timer, even if the player cannot pay and the currency button stays hidden.
    useTimer = reviveParams.useRewardedVideos && !reviveParams.useCurrency;
    if (icon) icon->sprite = useTimer ? clockSprite : sadFaceSprite;
    if (timerText) timerText->element().SetActive(useTimer);
    if (movesText) movesText->element().SetActive(!useTimer);
    RefreshTimer();
    const bool currency = CanPayRevive(reviveParams);
    SetActive(currencyButtonBg, currency);
    if (currency) ShowPrice(reviveParams, currencyIcon, currencyAmountText);
    SetActive(rewardedVideoButtonBg, reviveParams.useRewardedVideos);
}

void RevivePopupManager::Start() {
    // Counting begins here and not in Awake; an answer given before this point keeps it off.
    counting = !answered_;
}

void RevivePopupManager::OnEnable() {
    userEarnedReward_ = RewardedVideosActionManager::UserEarnedRewardAction.Subscribe(
        [this](const RewardedVideos::RewardedVideoGO& go) { UserEarnedReward(go); });
}

void RevivePopupManager::OnDisable() {
    userEarnedReward_.Reset();
}

void RevivePopupManager::RefreshTimer() {
    // Adds one and cuts off the fraction, so a started second counts as whole: 4.3 left shows 5
    // and 0.4 shows 1. Values below zero show as 0.
    if (timerText && useTimer)
        timerText->SetText(std::to_string(static_cast<int>(timer + 1 > 0 ? timer + 1 : 0)));
}

void RevivePopupManager::FixedUpdate(float dt) {
    if (!counting || !useTimer || VideoShowing()) return;
    timer -= dt;
    RefreshTimer();
    if (timer <= 0) Answer(false);
}

void RevivePopupManager::Answer(bool revived) {
    // One answer: whatever comes after the first (a time-out, a late reward) is ignored.
    if (answered_) return;
    answered_ = true;
    counting = false;
    // The action and result are copied into the callback, so it does not read this popup's members
    // when it runs.
    CloseThen(popupManager, [action = reviveAction, revived] {
        if (action) action(revived);
    });
}

void RevivePopupManager::CloseButtonPressed() {
    Answer(false);
}

void RevivePopupManager::VideoButtonPressed() {
    if (answered_) return;
    if (auto* videos = RewardedVideosActionManager::instance) videos->ShowAd(reviveParams.rewardedVideoId);
}

void RevivePopupManager::UserEarnedReward(const RewardedVideos::RewardedVideoGO& go) {
    // The event is shared by all rewarded videos, so a reward for another id must not revive. An
    // empty id matches nothing, even a reward whose own id is empty.
    if (reviveParams.rewardedVideoId.empty() || go.Id != reviveParams.rewardedVideoId) return;
    Answer(true);
}

void RevivePopupManager::CurrencyButtonPressed() {
    // Answer has the same check, but it comes after the payment; without this one a second press
    // would charge the price again.
    if (answered_) return;
    PayRevive(reviveParams);
    Answer(true);
}

// ---- The revive popup paid with currency ----

void RevivePopupCurrencyManager::Awake() {
    reviveParams = ReadRevivePopupParams();
    // The button depends on the balance at this moment, while the price below is filled in either
    // way.
    SetActive(reviveCurrencyButton, CanPayRevive(reviveParams));
    ShowPrice(reviveParams, currencyIcon, currencyText);
}

void RevivePopupCurrencyManager::OnEnable() {
    userEarnedReward_ = RewardedVideosActionManager::UserEarnedRewardAction.Subscribe(
        [this](const RewardedVideos::RewardedVideoGO& go) { UserEarnedReward(go); });
}

void RevivePopupCurrencyManager::OnDisable() {
    userEarnedReward_.Reset();
}

void RevivePopupCurrencyManager::Answer(bool revived) {
    if (answered_) return;
    // Set before the action runs, so a press or reward that arrives during the action cannot
    // answer again.
    answered_ = true;
    if (reviveAction) reviveAction(revived);
    CloseThen(fadeInManager, {});
}

void RevivePopupCurrencyManager::RewardedVideoButtonPressed() {
    if (answered_) return;
    if (auto* videos = RewardedVideosActionManager::instance) videos->ShowAd(reviveParams.rewardedVideoId);
}

void RevivePopupCurrencyManager::CurrencyButtonPressed() {
    if (answered_) return;
    PayRevive(reviveParams);
    Answer(true);
}

void RevivePopupCurrencyManager::CloseButtonPressed() {
    Answer(false);
}

void RevivePopupCurrencyManager::UserEarnedReward(const RewardedVideos::RewardedVideoGO& go) {
    if (reviveParams.rewardedVideoId.empty() || go.Id != reviveParams.rewardedVideoId) return;
    Answer(true);
}

}  // namespace Vantor::Level
