/*
 * Runs the level start popups that can stand in for the standard one: a shared base, two variants
 * of it, and a star version built on the second variant. Awake reads the parameters the variants'
 * Init methods rely on, so it has to run before them; Init then stores the level and fills the
 * panels. The start button and an earned video reward both end in StartLevel, which hands the
 * level to LevelActionsManager before the popup closes and the scene loads. Reward and language
 * subscriptions last only while the component is enabled.
 */
#include "popups/level_start/level_start_family.h"

#include "levels/level_actions_manager.h"
#include "popups/level_popups_common.h"
#include "presentation/fonts/vantor_graphic_styles.h"
#include "presentation/language/language_action_manager.h"

namespace Vantor::Level {

void LevelStartStyledPopupManager::Awake() {
    styleName = ReadGraphicStyleName();
    paramFile = ReadLevelStartPopupParams();
    objParams = ReadLevelObjectivesParams();
}

void LevelStartStyledPopupManager::OnEnable() {
    rewardObtained_ = RewardedVideos::RewardedVideosActionManager::UserEarnedRewardAction.Subscribe(
        [this](const RewardedVideos::RewardedVideoGO& go) { RewardObtained(go); });
    languageChanged_ = Language::LanguageActionManager::LanguageChanged.Subscribe([this] { RefreshTitle(); });
}

void LevelStartStyledPopupManager::OnDisable() {
    rewardObtained_.Reset();
    languageChanged_.Reset();
}

void LevelStartStyledPopupManager::Init(int32_t level, const std::string& videoId) {
    levelNumber = level;
    rewardedVideoId = videoId;
    // The title is built from levelNumber, so the number has to be stored first.
    RefreshTitle();
}

void LevelStartStyledPopupManager::RefreshTitle() {
    if (!title) return;
    // Without a language manager or a matching text, the title keeps what it showed before.
    if (const auto* language = Language::LanguageActionManager::instance)
        if (auto text = language->getTextFormat("main_screen", "levelstartpopup.title",
                                                {std::to_string(levelNumber)}))
            title->SetText(*text);
}

void LevelStartStyledPopupManager::ShowPreview(bool shown) {
    // Asking for the preview does not guarantee it: ShowLevelPreview hides the panel again when
    // the level has no background picture.
    if (shown)
        ShowLevelPreview(levelNumber, previewPanel, previewBackground, previewCharacter);
    else
        SetActive(previewPanel, false);
}

void LevelStartStyledPopupManager::StartLevel(bool poweredUp) {
    // These members start the level first and close afterwards.
    if (auto* levels = LevelActionsManager::instance) {
        // The selection and the power-up flag are set before LevelStart, and all three calls come
        // before CloseThen, whose action loads the scene of the selected level.
        levels->SetSelectedLevel(levelNumber);
        levels->SetPoweredUp(poweredUp);
        levels->LevelStart();
    }
    // The action captures the runtime and not the popup, so it reads no member after the closing.
    engine::Runtime& rt = runtime();
    CloseThen(popupManager, [&rt] { LoadNextLevelAsync(rt); });
}

void LevelStartStyledPopupManager::StartButtonPressed() {
    if (Closing(popupManager)) return;
    StartLevel(false);
}

void LevelStartStyledPopupManager::RewardedVideoButtonPressed() {
    if (Closing(popupManager)) return;
    if (auto* videos = RewardedVideos::RewardedVideosActionManager::instance) videos->ShowAd(rewardedVideoId);
}

void LevelStartStyledPopupManager::RewardObtained(const RewardedVideos::RewardedVideoGO& go) {
    // An unset video id must not match a reward whose Id is empty too; rewards of other placements
    // are ignored.
    if (rewardedVideoId.empty() || go.Id != rewardedVideoId || Closing(popupManager)) return;
    StartLevel(true);
}

void LevelStartStyledPopupManager::CloseButtonPressed() {
    if (Closing(popupManager)) return;
    engine::Runtime& rt = runtime();
    // On the map of this style the popup just closes; from another scene the map is loaded
    // afterwards. A style text of "Irregular" is compared as "MenuScreen_Irregular".
    if (rt.activeScene().name() == "MenuScreen_" + styleName) {
        CloseThen(popupManager, {});
        return;
    }
    CloseThen(popupManager, [&rt] { rt.LoadSceneAsync(MapSceneName(rt)); });
}

void LevelStartIrregularPopupManager::Init(int32_t level, const std::string& videoId) {
    LevelStartStyledPopupManager::Init(level, videoId);
    // Stays 0 when there are no objectives, no panel or no level data, and the preview is then
    // asked for instead of the list.
    int entries = 0;
    if (objParams.hasObjectives && objectivesPanel)
        if (const auto* levels = LevelActionsManager::instance)
            if (const auto data = levels->getLevelData(level))
                entries = AddObjectiveEntries(ParamValues(*data), objParams, objectivePanelPrefab,
                                              *objectivesPanel);
    ShowPreview(entries == 0);
}

void LevelStartObjectivePopupManager::Init(int32_t level, const std::string& videoId) {
    LevelStartStyledPopupManager::Init(level, videoId);
    // The single objective waits hidden in the template until there is one to show.
    const bool single = objParams.hasObjectives && paramFile.showTextObjective;
    if (objectiveIcon) objectiveIcon->element().SetActive(single);
    if (objectiveText) objectiveText->element().SetActive(single);
    // One picture replaces the list, so no entries are built. It comes from the first definition
    // in the file, not from this level's own objectives.
    if (single) {
        if (objectiveIcon) objectiveIcon->sprite = FirstObjectivePicture(runtime(), objParams);
        ShowPreview(false);
        return;
    }
    int entries = 0;
    if (objParams.hasObjectives && objectivesPanel)
        if (const auto* levels = LevelActionsManager::instance)
            if (const auto data = levels->getLevelData(level))
                entries = AddObjectiveEntries(ObjectiveValues(*data), objParams, objectivePanelPrefab,
                                              *objectivesPanel);
    ShowPreview(entries == 0);
}

void LevelStartObjectiveStarsPopupManager::Init(int32_t level, const std::string& videoId) {
    LevelStartObjectivePopupManager::Init(level, videoId);
    const auto* levels = LevelActionsManager::instance;
    const int32_t total = levels ? levels->getTotalStars(level) : 0;
    SetActive(stars1Panel, total == 1);
    SetActive(stars2Panel, total == 2);
    SetActive(stars3Panel, total == 3);
    const engine::Ref<engine::Element>* shown = total == 1   ? &stars1Panel
                                                : total == 2 ? &stars2Panel
                                                : total == 3 ? &stars3Panel
                                                             : nullptr;
    // Totals other than 1, 2 or 3 end here with all three panels hidden, as does a panel that is
    // not set.
    if (!shown || !*shown || !levels) return;
    for (int32_t i = 0; i < total; ++i) {
        // Star indexes start at 0 and follow the order of the holders: with a total of 2, children
        // 0 and 1 of stars2Panel stand for stars 0 and 1. A panel with too few holders ends the
        // loop early.
        engine::Element* holder = (*shown)->child(static_cast<size_t>(i));
        if (!holder) break;
        if (auto* image = holder->GetComponent<engine::ui::Image>())
            image->sprite = levels->getLockedStarSprite(i);
        engine::Element* inner = holder->child(0);
        if (!inner) continue;
        if (auto* image = inner->GetComponent<engine::ui::Image>())
            image->sprite = levels->getUnlockedStarSprite(i);
        // The unlocked star lies inside the holder, so hiding it leaves the holder's locked
        // picture in view.
        inner->SetActive(levels->IsStarObtained(level, i));
    }
}

}  // namespace Vantor::Level
