#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "levels/game_screen_param_file.h"
#include "levels/levels_default_param_file.h"
#include "monetization/rewarded_videos/rewarded_videos_action_manager.h"
#include "platform/core/component.h"
#include "platform/core/scene.h"
#include "platform/render/sprite.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "screens/popups/popup_transition.h"

namespace Vantor::Level {

// "level_complete_popup_params": which panels the popup shows and the prize wheel's sectors.
struct LevelCompletePopupParamFile {
    bool useRewardRoulette = false;
    bool showObjectives = false;
    bool showStars = false;
    bool showReward = false;
    std::string rewardedVideoId;
    int32_t roulette1RewardMultiplier = 0;
    int32_t roulette2RewardMultiplier = 0;
    int32_t roulette3RewardMultiplier = 0;
    int32_t roulette4RewardMultiplier = 0;
    int32_t roulette5RewardMultiplier = 0;
    int32_t roulette6RewardMultiplier = 0;
    int32_t roulette7RewardMultiplier = 0;
    int32_t roulette8RewardMultiplier = 0;
    int32_t roulette1RewardOddsFactor = 0;
    int32_t roulette2RewardOddsFactor = 0;
    int32_t roulette3RewardOddsFactor = 0;
    int32_t roulette4RewardOddsFactor = 0;
    int32_t roulette5RewardOddsFactor = 0;
    int32_t roulette6RewardOddsFactor = 0;
    int32_t roulette7RewardOddsFactor = 0;
    int32_t roulette8RewardOddsFactor = 0;
};
ENGINE_JSON_RECORD(LevelCompletePopupParamFile, useRewardRoulette, showObjectives, showStars, showReward,
                   rewardedVideoId, roulette1RewardMultiplier, roulette2RewardMultiplier,
                   roulette3RewardMultiplier, roulette4RewardMultiplier, roulette5RewardMultiplier,
                   roulette6RewardMultiplier, roulette7RewardMultiplier, roulette8RewardMultiplier,
                   roulette1RewardOddsFactor, roulette2RewardOddsFactor, roulette3RewardOddsFactor,
                   roulette4RewardOddsFactor, roulette5RewardOddsFactor, roulette6RewardOddsFactor,
                   roulette7RewardOddsFactor, roulette8RewardOddsFactor)

// " x1-10": the smallest and the largest of the eight multipliers.
std::string RouletteMultipliersText(const LevelCompletePopupParamFile& params);

// One objective of the level with its count.
class LevelCompleteObjectiveManager : public engine::Component {
  public:
    engine::Ref<engine::ui::Image> image;
    engine::Ref<engine::ui::Text> amountText;

    void Init(engine::SpritePtr texture, int64_t amount);
};

// The popup the level flow opens when a level is complete: level number, star message, stars,
// objectives and the first reward of the set paid. Both exits return to the level map (or play
// the next level while there is no map); continue plays the next level at once while the
// first-time experience lasts.
class LevelCompletePopupManager : public engine::Component {
  public:
    // The layouts of the popup, by which panels it shows.
    enum class Layout { None, V1, V2, V3, V4, V5 };

    engine::Ref<PopupTransition> popupManager;
    engine::Template wheelPopupPrefab;
    engine::Template levelCompleteObjectivePrefab;
    engine::SpritePtr mediumBgSprite;
    engine::SpritePtr smallBgSprite;
    // The sizes that go with the two backgrounds.
    engine::Vec2 mediumBgSize{900, 1300};
    engine::Vec2 smallBgSize{900, 920};
    engine::Ref<engine::ui::Image> popup;
    engine::Ref<engine::Element> characterPanel, topPanel, starsPanel, messagesPanel, rewardPanel,
        objectivesPanel, objectives2Panel, buttonsPanel, closeButton;
    // Each holds the obtained-star image as its first child.
    engine::Ref<engine::Element> star1Bg, star2Bg, star3Bg;
    engine::Ref<engine::ui::Text> levelText, messageText;
    engine::Ref<engine::ui::Image> rewardIcon;
    engine::Ref<engine::ui::Text> rewardAmountText;
    // Holders of the wheel and continue buttons, each button its first child.
    engine::Ref<engine::Element> rewardButtonBg, continueButtonBg;
    engine::Ref<engine::ui::Text> rewardedVideoRewardValueText;

    LevelCompletePopupParamFile popupParams;
    GameScreenParamFile gameScreenParamFile;
    // The reward shown: the first of the set paid; none without one.
    std::optional<RewardItemParam> rewardItemParam;
    bool showRoulette = false;

    // A null set (none qualified) or one without rewards shows no reward panel and no wheel.
    void Init(int32_t levelNumber, const RewardSetParam* rewardSet);
    void InitStarsPanel(int32_t levelNumber);
    void InitObjectivesPanel(int32_t levelNumber);
    void InitRewardPanel(const RewardItemParam& reward);
    void InitRewardButton();
    void setupPopupV1();
    void setupPopupV2();
    void setupPopupV3();
    void setupPopupV4();
    void setupPopupV5();
    Layout layout() const { return layout_; }

    void ContinueButtonPressed();
    void CloseButtonPressed();
    void UserEarnedReward(const RewardedVideos::RewardedVideoGO& videoGO);
    void ShowRoulette();
    // The wheel's return step: its extra prize joins the shown amount.
    void OnWheelResult(int64_t amount);
    engine::Routine UpdateRewardPrize(int64_t amount);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update(float dt) override;
    void OnDestroy() override;

  private:
    void RefreshTexts();
    void ApplyLayout(bool roulette, bool objectives, bool stars, bool reward);
    void Place(const engine::Ref<engine::Element>& panel, engine::Vec2 position);
    void UseBackground(bool medium);
    // Where the exits lead once the popup has closed: the next level's scene, or the map.
    static void PlayNextLevel();
    static void LeaveToMap(engine::Runtime& runtime);

    int32_t levelNumber_ = 0;
    engine::Sequence rewardIconSeq;
    engine::Subscription userEarnedReward_;
    engine::Subscription languageChanged_;
    Layout layout_ = Layout::None;
};

}  // namespace Vantor::Level
