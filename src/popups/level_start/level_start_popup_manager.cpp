/*
 * Builds the standard level start popup and supplies the helpers for parameters, objective entries
 * and the level preview. Awake reads the parameter files and lays the panels out once, in a taller
 * form with stars or a smaller one without; Init then fills the panels those flags switched on for
 * one level. The start button and a matching video reward both lead to StartLevel, which waits for
 * the closing before it selects the level, starts it and loads its scene. The flags in paramFile
 * steer both steps, so they must not change between Awake and Init.
 */
#include "popups/level_start/level_start_popup_manager.h"

#include <map>

#include "framework/params/data_default_params_helper.h"
#include "framework/params/remote_config_params.h"
#include "levels/level_actions_manager.h"
#include "platform/core/log.h"
#include "platform/ui/canvas.h"
#include "popups/level_popups_common.h"
#include "presentation/csv/csv_serializer.h"
#include "presentation/language/language_action_manager.h"

namespace Vantor::Level {

namespace {

constexpr const char* kLanguageFile = "main_screen";
// Applied once upwards and once downwards from the middle of the panel, so the two buttons stand
// 170 apart.
constexpr float kButtonsGap = 85;
// How much lower the body ends without the power-up button.
constexpr float kPowerupRoom = 65;

// Unset references are skipped, which lets Layout run on a popup that lacks some of the panels.
void Place(const engine::Ref<engine::Element>& e, engine::Vec2 position) {
    if (e) e->rect().anchoredPosition = position;
}

}  // namespace

// A failed read gives a record with every flag off and an empty video id. The popup then takes its
// small layout without the power-up button, and RewardObtained ignores all rewards.
LevelStartPopupParamFile ReadLevelStartPopupParams() {
    try {
        return DataDefaultParamsHelper::GetRemoteParam<LevelStartPopupParamFile>(
            RemoteConfigParams::key_level_start_popup_params,
            RemoteConfigParams::file_level_start_popup_params);
    } catch (const std::exception& e) {
        engine::LogWarning(std::string(RemoteConfigParams::file_level_start_popup_params) + ": " + e.what());
    }
    return {};
}

std::vector<ObjectiveValue> ObjectiveValues(const LevelGO& level) {
    std::vector<ObjectiveValue> values;
    for (const LevelObjectiveGO& objective : level.levelObjectives)
        values.push_back({objective.id, objective.value});
    return values;
}

// Gives level parameters the same shape as objectives, so AddObjectiveEntries can list either of
// them.
std::vector<ObjectiveValue> ParamValues(const LevelGO& level) {
    std::vector<ObjectiveValue> values;
    for (const LevelParamGO& param : level.levelParams) values.push_back({param.id, param.initValue});
    return values;
}

// Entries follow the order of the values and, within one value, the order of the definitions. They
// are added to what the panel already holds; nothing is removed first, so a second call lists its
// entries after the earlier ones.
int AddObjectiveEntries(const std::vector<ObjectiveValue>& values,
                        const GameLevelObjectivesParamFile& objectives, const engine::Template& prefab,
                        engine::Element& panel) {
    if (!prefab.build) return 0;
    engine::Runtime& runtime = panel.runtime();
    auto& canvas = engine::ui::CanvasSystem::Of(runtime);
    std::map<std::string, engine::SpritePtr> pictures;
    for (const GameLevelObjective& objective : objectives.objectives)
        if (!pictures.contains(objective.texturePath))
            pictures[objective.texturePath] = canvas.LoadSprite(objective.texturePath);
    int made = 0;
    for (const ObjectiveValue& value : values) {
        if (value.value.empty()) continue;
        // The search goes on after a match, so an id defined twice gives two entries. With values
        // a = "3" and b = "", and definitions a, b, a, the result is 2: both come from a, and b is
        // skipped for its empty value.
        for (const GameLevelObjective& objective : objectives.objectives) {
            if (objective.objectiveId != value.id) continue;
            engine::Element& entry = runtime.Instantiate(prefab, panel);
            entry.transform().localScale = {1, 1, 1};
            if (auto* manager = entry.GetComponentInChildren<LevelStartObjectiveManager>(true))
                manager->Init(pictures[objective.texturePath], value.value);
            // Counts the instantiated entry even if it has no LevelStartObjectiveManager to fill
            // in.
            ++made;
        }
    }
    return made;
}

engine::SpritePtr FirstObjectivePicture(engine::Runtime& runtime,
                                        const GameLevelObjectivesParamFile& objectives) {
    // Calling front() on an empty vector is undefined, so this check has to come first.
    if (objectives.objectives.empty()) return nullptr;
    return engine::ui::CanvasSystem::Of(runtime).LoadSprite(objectives.objectives.front().texturePath);
}

// Reads the level's scene table for a background and a character. The background decides whether
// the panel is shown at all, while the character is optional.
bool ShowLevelPreview(int32_t level, const engine::Ref<engine::Element>& panel,
                      const engine::Ref<engine::ui::Image>& background,
                      const engine::Ref<engine::ui::Image>& character) {
    if (!panel) return false;
    std::string backgroundPath, characterPath;
    if (const auto* levels = LevelActionsManager::instance)
        if (const auto data = levels->getLevelData(level))
            if (const std::string* table = SceneTableOf(*data))
                for (const auto& row : CSVSerializer::ParseCSV(*table)) {
                    // Blank rows have no first cell, and row[0] below needs one.
                    if (row.empty()) continue;
                    // The first match wins because the path is no longer empty afterwards. A first
                    // cell "bg_forest" gives "Backgrounds/bg_forest", and a later "bg_cave" is
                    // passed over. Characters are picked the same way by "char_".
                    if (backgroundPath.empty() && row[0].starts_with("bg_"))
                        backgroundPath = "Backgrounds/" + row[0];
                    if (characterPath.empty() && row[0].starts_with("char_"))
                        characterPath = "Characters/" + row[0];
                }
    auto& canvas = engine::ui::CanvasSystem::Of(panel->runtime());
    auto picture = backgroundPath.empty() ? nullptr : canvas.LoadSprite(backgroundPath);
    // The panel is hidden both when the table names no background and when the named one gives no
    // sprite.
    panel->SetActive(picture != nullptr);
    if (!picture) return false;
    if (background) background->sprite = picture;
    if (character) {
        // The sprite is cleared and its element hidden when there is no character, so none is left
        // over from an earlier call.
        character->sprite = characterPath.empty() ? nullptr : canvas.LoadSprite(characterPath);
        character->element().SetActive(character->sprite != nullptr);
    }
    return true;
}

void LevelStartObjectiveManager::Init(engine::SpritePtr texture, const std::string& amount) {
    if (iconImage) {
        iconImage->sprite = std::move(texture);
        iconImage->element().rect().Stretch();
    }
    // The amount is shown as text and never parsed, so it need not be a number.
    if (amountText) amountText->SetText(amount);
}

// ---- Set-up ----

void LevelStartPopupManager::Awake() {
    objParams = ReadLevelObjectivesParams();
    paramFile = ReadLevelStartPopupParams();
    rewardedVideoId = paramFile.rewardedVideoId;
    // Layout reads the flags in paramFile, so it has to follow the reading above.
    Layout();
}

void LevelStartPopupManager::OnEnable() {
    rewardObtained_ = RewardedVideos::RewardedVideosActionManager::UserEarnedRewardAction.Subscribe(
        [this](const RewardedVideos::RewardedVideoGO& go) { RewardObtained(go); });
    languageChanged_ = Language::LanguageActionManager::LanguageChanged.Subscribe([this] { RefreshTitle(); });
}

void LevelStartPopupManager::OnDisable() {
    rewardObtained_.Reset();
    languageChanged_.Reset();
}

void LevelStartPopupManager::Layout() {
    const bool stars = paramFile.showStars;
    SetActive(starsPanel, stars);
    if (stars) Place(starsPanel, {0, 1070});
    if (popupWindow) {
        // If the sprite for the chosen layout is not set, the window keeps the one it has, but it
        // is still moved and resized.
        if (auto sprite = stars ? mediumPopupSprite : smallPopupSprite) popupWindow->sprite = sprite;
        auto& rect = popupWindow->element().rect();
        // In a span, x is the bottom edge and y the height. Without the power-up button the small
        // span {440, 890} becomes {505, 825}: the bottom moves by 65 while the top stays at 1330.
        engine::Vec2 span = stars ? mediumPopupSpan : smallPopupSpan;
        // Without the power-up button the body ends closer under the start button.
        if (!paramFile.showPowerupButton) span += engine::Vec2{kPowerupRoom, -kPowerupRoom};
        rect.anchoredPosition = {0, span.x};
        // Only the height is set; the width stays as the popup was built.
        rect.sizeDelta.y = span.y;
    }
    Place(topBar, stars ? engine::Vec2{0, 1430} : engine::Vec2{0, 1250});
    Place(buttonsPanel, stars ? engine::Vec2{0, 415} : engine::Vec2{0, 650});
    Place(objectivesTitle, stars ? engine::Vec2{0, 945} : engine::Vec2{0, 1160});
    Place(objectivesPanel, stars ? engine::Vec2{0, 720} : engine::Vec2{0, 915});
    Place(textObjectivesPanel, stars ? engine::Vec2{0, 720} : engine::Vec2{0, 960});
    SetActive(objectivesPanel, paramFile.showObjective);
    // The title of the objectives goes with one of the two objective panels.
    SetActive(objectivesTitle, paramFile.showObjective || paramFile.showTextObjective);
    SetActive(textObjectivesPanel, paramFile.showTextObjective);
    SetActive(powerupButtonBg, paramFile.showPowerupButton);
    // A lone start button sits in the middle of its panel; with the power-up they share it.
    Place(startButtonBg, {0, paramFile.showPowerupButton ? kButtonsGap : 0.f});
    Place(powerupButtonBg, {0, -kButtonsGap});
}

// The level number is stored first because the title, stars, objectives and preview all read it.
// Panels that Layout switched off are not filled.
void LevelStartPopupManager::Init(int32_t level) {
    levelNumber = level;
    RefreshTitle();
    if (paramFile.showStars) InitStars();
    if (paramFile.showObjective) InitObjectives();
    if (paramFile.showTextObjective && textObjectiveIcon) {
        auto picture = FirstObjectivePicture(runtime(), objParams);
        textObjectiveIcon->sprite = picture;
        // Visibility depends on whether the file defines an objective, not on whether its picture
        // could be loaded.
        textObjectiveIcon->element().SetActive(!objParams.objectives.empty());
    }
    InitPreview();
}

// Also runs on each language change while the popup is enabled, which is why it uses the stored
// number.
void LevelStartPopupManager::RefreshTitle() {
    if (!title) return;
    if (const auto* language = Language::LanguageActionManager::instance)
        if (auto text = language->getTextFormat(kLanguageFile, "levelstartpopup.title",
                                                {std::to_string(levelNumber)}))
            title->SetText(*text);
}

void LevelStartPopupManager::InitStars() {
    const auto* levels = LevelActionsManager::instance;
    const int32_t total = levels ? levels->getTotalStars(levelNumber) : 0;
    // Here star is the level's star index, counted from 0, and not the number in the holder's
    // name. The first child is the obtained star, so hiding it leaves the bare holder.
    auto show = [&](const engine::Ref<engine::Element>& holder, engine::Vec2 position, int32_t star) {
        if (!holder) return;
        holder->SetActive(true);
        holder->rect().anchoredPosition = position;
        if (engine::Element* filled = holder->child(0))
            filled->SetActive(levels && levels->IsStarObtained(levelNumber, star));
    };
    // The holders are chosen for symmetry: three stars use them all with the middle one raised,
    // two use the outer pair, and one uses the middle. With a total of 2, star3Bg therefore stands
    // for star index 1.
    switch (total) {
        case 3:
            show(star1Bg, {-240, -52}, 0);
            show(star2Bg, {0, 52}, 1);
            show(star3Bg, {240, -52}, 2);
            break;
        case 2:
            show(star1Bg, {-150, 0}, 0);
            SetActive(star2Bg, false);
            show(star3Bg, {150, 0}, 1);
            break;
        case 1:
            SetActive(star1Bg, false);
            show(star2Bg, {0, 0}, 0);
            SetActive(star3Bg, false);
            break;
        // Also reached for totals above 3 and, with a total of 0, when there is no
        // LevelActionsManager. All three holders are hidden.
        default:
            // A level without stars shows empty holders rather than a wrong count.
            SetActive(star1Bg, false);
            SetActive(star2Bg, false);
            SetActive(star3Bg, false);
            break;
    }
}

// Lists the level's own objectives and not its parameters; without level data the panel gets no
// entries.
void LevelStartPopupManager::InitObjectives() {
    const auto* levels = LevelActionsManager::instance;
    if (!levels || !objectivesPanel) return;
    if (const auto level = levels->getLevelData(levelNumber))
        AddObjectiveEntries(ObjectiveValues(*level), objParams, objectiveItemPrefab, *objectivesPanel);
}

void LevelStartPopupManager::InitPreview() {
    // Only the small layout with nothing else in its middle has room for it.
    const bool room = !paramFile.showStars && !paramFile.showObjective && !paramFile.showTextObjective;
    if (room)
        ShowLevelPreview(levelNumber, previewPanel, previewBackground, previewCharacter);
    else
        SetActive(previewPanel, false);
}

// ---- Buttons ----

void LevelStartPopupManager::StartLevel(bool poweredUp) {
    engine::Runtime& rt = runtime();
    const int32_t level = levelNumber;
    // The level and the flag are captured by value and the popup itself is not, so the action
    // reads no member after the closing. Selection and flag come before LevelStart, and
    // LoadNextLevelAsync comes last because it loads the scene of the selected level.
    CloseThen(popupManager, [&rt, level, poweredUp] {
        if (auto* levels = LevelActionsManager::instance) {
            levels->SetSelectedLevel(level);
            levels->SetPoweredUp(poweredUp);
            levels->LevelStart();
        }
        LoadNextLevelAsync(rt);
    });
}

void LevelStartPopupManager::StartButtonPressed() {
    if (Closing(popupManager)) return;
    StartLevel(false);
}

void LevelStartPopupManager::RewardedVideoButtonPressed() {
    if (Closing(popupManager)) return;
    // Starts nothing by itself: the level begins when the earned reward comes back through the
    // subscription to RewardObtained with the same id.
    if (auto* videos = RewardedVideos::RewardedVideosActionManager::instance) videos->ShowAd(rewardedVideoId);
}

void LevelStartPopupManager::RewardObtained(const RewardedVideos::RewardedVideoGO& go) {
    // The test for an empty id keeps a popup without a video offer from matching a reward whose Id
    // is empty.
    if (rewardedVideoId.empty() || go.Id != rewardedVideoId || Closing(popupManager)) return;
    StartLevel(true);
}

void LevelStartPopupManager::CloseButtonPressed() {
    if (Closing(popupManager)) return;
    engine::Runtime& rt = runtime();
    // On the map itself there is nothing to load, so the popup closes with no action to follow;
    // elsewhere the map scene is loaded once the closing is done.
    if (rt.activeScene().name() == "MenuScreen") {
        CloseThen(popupManager, {});
        return;
    }
    CloseThen(popupManager, [&rt] { rt.LoadSceneAsync(MapSceneName(rt)); });
}

}  // namespace Vantor::Level
