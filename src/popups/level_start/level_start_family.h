#pragma once

// The other members of the level start family: the popup of the "Irregular" map, and the
// objective popups that a screen may offer instead of the standard one.

#include <cstdint>
#include <string>

#include "popups/level_start/level_start_popup_manager.h"

namespace Vantor::Level {

// What the three members share: Init with the level and the video placement, the title, the
// style name, and buttons that start the level before the popup closes.
class LevelStartStyledPopupManager : public engine::Component {
  public:
    engine::Ref<PopupTransition> popupManager;
    engine::Template objectivePanelPrefab;  // ObjectivePanelPrefab
    engine::Ref<engine::Element> objectivesPanel;
    engine::Ref<engine::ui::Text> title;
    // The level's scene, shown when there is no objective to list.
    engine::Ref<engine::Element> previewPanel;
    engine::Ref<engine::ui::Image> previewBackground, previewCharacter;
    LevelStartPopupParamFile paramFile;
    GameLevelObjectivesParamFile objParams;
    // The whole text of the graphic style file.
    std::string styleName;
    int32_t levelNumber = 0;
    std::string rewardedVideoId;

    virtual void Init(int32_t levelNumber, const std::string& rewardedVideoId);

    void StartButtonPressed();
    void RewardedVideoButtonPressed();
    void CloseButtonPressed();
    void RewardObtained(const RewardedVideos::RewardedVideoGO& go);

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void RefreshTitle();
    void ShowPreview(bool shown);

  private:
    void StartLevel(bool poweredUp);

    engine::Subscription rewardObtained_;
    engine::Subscription languageChanged_;
};

// The level start popup of the "Irregular" map: no stars and no text objective; the objective
// entries come from the level's parameters.
class LevelStartIrregularPopupManager : public LevelStartStyledPopupManager {
  public:
    void Init(int32_t levelNumber, const std::string& rewardedVideoId) override;
};

// A level start popup about the level's objectives: one pictured objective, or a list of them.
class LevelStartObjectivePopupManager : public LevelStartStyledPopupManager {
  public:
    engine::Ref<engine::ui::Image> objectiveIcon;
    engine::Ref<engine::ui::Text> objectiveText;

    void Init(int32_t levelNumber, const std::string& rewardedVideoId) override;
};

// The objective popup with the level's stars: one of three panels by the level's star count,
// each holder showing the locked star and, inside it, the star obtained.
class LevelStartObjectiveStarsPopupManager : public LevelStartObjectivePopupManager {
  public:
    engine::Ref<engine::Element> stars1Panel, stars2Panel, stars3Panel;

    void Init(int32_t levelNumber, const std::string& rewardedVideoId) override;
};

}  // namespace Vantor::Level
