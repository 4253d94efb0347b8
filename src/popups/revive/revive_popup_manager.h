#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "monetization/rewarded_videos/rewarded_videos_action_manager.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/json/json.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "screens/popups/popup_transition.h"

namespace Vantor::Level {

// "revive_popup_params": how a second chance is offered.
struct RevivePopupParamFile {
    bool useRewardedVideos = false;
    std::string rewardedVideoId;
    bool useCurrency = false;
    std::string currencyId;
    int32_t currencyAmount = 0;
    int32_t timerInSeconds = 0;
};
ENGINE_JSON_RECORD(RevivePopupParamFile, useRewardedVideos, rewardedVideoId, useCurrency, currencyId,
                   currencyAmount, timerInSeconds)

// The record by its remote key; one without offers, after an error line, when it cannot be read.
RevivePopupParamFile ReadRevivePopupParams();

// Pays the revive price: lowers the balance and saves the currencies.
void PayRevive(const RevivePopupParamFile& params);
// Whether the player holds the revive price (false without the offer or the currency).
bool CanPayRevive(const RevivePopupParamFile& params);

// A second chance for a video or a payment. With videos only it counts down and gives up at
// zero. It answers once: true when the player revived, false otherwise.
class RevivePopupManager : public engine::Component {
  public:
    engine::SpritePtr clockSprite, sadFaceSprite;
    engine::Ref<PopupTransition> popupManager;
    engine::Ref<engine::Element> rewardedVideoButtonBg, currencyButtonBg, closePopupButton;
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Text> timerText, movesText;
    engine::Ref<engine::ui::Image> currencyIcon;
    engine::Ref<engine::ui::Text> currencyAmountText;
    float timer = 0;
    std::function<void(bool)> reviveAction;
    bool counting = false;
    bool useTimer = false;
    RevivePopupParamFile reviveParams;

    void SetReviveAction(std::function<void(bool)> action) { reviveAction = std::move(action); }

    void VideoButtonPressed();
    void CurrencyButtonPressed();
    void CloseButtonPressed();
    void UserEarnedReward(const RewardedVideos::RewardedVideoGO& go);

  protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate(float dt) override;

  private:
    void RefreshTimer();
    void Answer(bool revived);

    bool answered_ = false;
    engine::Subscription userEarnedReward_;
};

// The revive popup paid with currency, without a countdown; a video of its placement revives too.
class RevivePopupCurrencyManager : public engine::Component {
  public:
    engine::Ref<engine::ui::Image> currencyIcon;
    engine::Ref<engine::ui::Text> currencyText;
    engine::Ref<engine::Element> reviveCurrencyButton;
    engine::Ref<PopupTransition> fadeInManager;  // a PopupFadeInManager
    std::function<void(bool)> reviveAction;
    RevivePopupParamFile reviveParams;

    void SetReviveAction(std::function<void(bool)> action) { reviveAction = std::move(action); }

    void RewardedVideoButtonPressed();
    void CurrencyButtonPressed();
    void CloseButtonPressed();
    void UserEarnedReward(const RewardedVideos::RewardedVideoGO& go);

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    // This member answers first and closes afterwards.
    void Answer(bool revived);

    bool answered_ = false;
    engine::Subscription userEarnedReward_;
};

}  // namespace Vantor::Level
