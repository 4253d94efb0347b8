#pragma once

#include <cstdint>
#include <string>

#include "monetization/rewarded_videos/rewarded_videos_action_manager.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/json/json.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "screens/popups/popup_transition.h"

namespace Vantor::Lives {

// "no_more_lives_popup_params": the offers of the no-more-lives popup.
struct NoMoreLivesPopupParamFile {
    bool useCurrency = false;
    std::string currencyId;
    int32_t currencyAmount = 0;
    int32_t currencyLivesReward = 0;
    std::string rewardedVideoId;
};
ENGINE_JSON_RECORD(NoMoreLivesPopupParamFile, useCurrency, currencyId, currencyAmount, currencyLivesReward,
                   rewardedVideoId)

// The record by its remote key; one without offers, after an error line, when it cannot be read.
NoMoreLivesPopupParamFile ReadNoMoreLivesPopupParams();

// Opened by the map when a level is chosen without a life: the countdown to the next life, a
// video that gives lives and lives for coins. It closes by itself once a life is back.
class NoMoreLivesPopupManager : public engine::Component {
  public:
    engine::Ref<engine::ui::Text> timerText;
    engine::Ref<PopupTransition> popupManager;
    engine::Ref<engine::Element> currencyButtonBg;
    engine::Ref<engine::ui::Image> currencyImage;
    engine::Ref<engine::ui::Text> currencyAmountText;
    std::string rewardedVideoId;
    std::string sb;  // the countdown text
    float timer = 0;
    float refreshTimer = 0;
    NoMoreLivesPopupParamFile paramFile;

    void Init();

    void RewardedVideoButtonPressed();
    void CurrencyButtonPressed();
    void CloseButtonPressed();
    void UserEarnedReward(const RewardedVideos::RewardedVideoGO& go);

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate(float dt) override;

  private:
    void RefreshTimer();
    void Close();

    bool counting_ = false;
    engine::Subscription userEarnedReward_;
};

}  // namespace Vantor::Lives
