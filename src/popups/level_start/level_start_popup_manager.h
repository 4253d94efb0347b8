#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "levels/level_objectives_param_file.h"
#include "levels/level_records.h"
#include "monetization/rewarded_videos/rewarded_videos_action_manager.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/scene.h"
#include "platform/json/json.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "screens/popups/popup_transition.h"

namespace Vantor::Level {

// "level_start_popup_params": which panels the level start popup shows.
struct LevelStartPopupParamFile {
    bool showStars = false;
    bool showObjective = false;
    bool showTextObjective = false;
    bool showPowerupButton = false;
    std::string rewardedVideoId;
};
ENGINE_JSON_RECORD(LevelStartPopupParamFile, showStars, showObjective, showTextObjective, showPowerupButton,
                   rewardedVideoId)

// The record by its remote key; an empty one, after a warning, when it cannot be read.
LevelStartPopupParamFile ReadLevelStartPopupParams();

// An objective of a level as the popups list it: its id and the text shown beside its picture.
struct ObjectiveValue {
    std::string id;
    std::string value;
};
// The level's objectives with their values, and its parameters with their starting values.
std::vector<ObjectiveValue> ObjectiveValues(const LevelGO& level);
std::vector<ObjectiveValue> ParamValues(const LevelGO& level);

// One entry from `prefab` under `panel` (scale 1) for each value that is not empty and each
// definition of its id, with that definition's picture; an id without a definition is left out.
// Answers how many entries were made.
int AddObjectiveEntries(const std::vector<ObjectiveValue>& values,
                        const GameLevelObjectivesParamFile& objectives, const engine::Template& prefab,
                        engine::Element& panel);

// The picture of the first objective the file defines; none when it defines none.
engine::SpritePtr FirstObjectivePicture(engine::Runtime& runtime,
                                        const GameLevelObjectivesParamFile& objectives);

// Shows the level's own scene (its background and its character) in `panel`, or hides the panel
// when the level has no background picture. Answers whether it is shown.
bool ShowLevelPreview(int32_t level, const engine::Ref<engine::Element>& panel,
                      const engine::Ref<engine::ui::Image>& background,
                      const engine::Ref<engine::ui::Image>& character);

// One objective of the level: its picture and its amount as the level file writes it.
class LevelStartObjectiveManager : public engine::Component {
  public:
    engine::Ref<engine::ui::Image> iconImage;
    engine::Ref<engine::ui::Text> amountText;

    void Init(engine::SpritePtr texture, const std::string& amount);
};

// The level start popup of the standard map: level number, stars, objectives, the start and
// power-up buttons and the close button. Starting selects the level, starts it and loads the
// scene that plays it.
class LevelStartPopupManager : public engine::Component {
  public:
    engine::Template objectiveItemPrefab;
    engine::Ref<PopupTransition> popupManager;
    engine::SpritePtr mediumPopupSprite;
    engine::SpritePtr smallPopupSprite;
    // The body's place over the panel with each sprite: bottom y and height, from the panel's
    // bottom edge.
    engine::Vec2 mediumPopupSpan{170, 1360};
    engine::Vec2 smallPopupSpan{440, 890};
    engine::Ref<engine::ui::Image> popupWindow;
    engine::Ref<engine::Element> topBar, buttonsPanel, objectivesTitle, objectivesPanel, textObjectivesPanel,
        starsPanel;
    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::Element> closeButton;
    engine::Ref<engine::ui::Image> textObjectiveIcon;
    engine::Ref<engine::ui::Text> textObjectiveText;
    // Each holds the obtained-star image as its first child.
    engine::Ref<engine::Element> star1Bg, star2Bg, star3Bg;
    // Holders whose first child is the button.
    engine::Ref<engine::Element> startButtonBg, powerupButtonBg;
    // A look at the level's scene, shown in the small layout when no other panel fills it.
    engine::Ref<engine::Element> previewPanel;
    engine::Ref<engine::ui::Image> previewBackground, previewCharacter;
    LevelStartPopupParamFile paramFile;
    GameLevelObjectivesParamFile objParams;
    int32_t levelNumber = 0;
    std::string rewardedVideoId;

    void Init(int32_t levelNumber);

    void StartButtonPressed();
    void RewardedVideoButtonPressed();
    void CloseButtonPressed();
    void RewardObtained(const RewardedVideos::RewardedVideoGO& go);

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Layout();
    void InitStars();
    void InitObjectives();
    void InitPreview();
    void RefreshTitle();
    // Closes, then selects the level, sets the flag, starts the level and loads its scene.
    void StartLevel(bool poweredUp);

    engine::Subscription rewardObtained_;
    engine::Subscription languageChanged_;
};

}  // namespace Vantor::Level
