/*
 * Shows the texts of the level failed popup and routes its two buttons. Start records whether the
 * player has lives and loads the texts; CanRetry combines that record with whether lives are in
 * use, and decides both the label of the continue button and what it does. Continue either opens
 * the level start popup in this one's place or takes the same way out as the close button, which
 * loads the map scene.
 */
#include "popups/level_failed/level_failed_popup_manager.h"

#include "economy/lives/lives_action_manager.h"
#include "levels/level_actions_manager.h"
#include "platform/ui/canvas.h"
#include "popups/level_popups_common.h"
#include "presentation/language/language_action_manager.h"
#include "screens/popups/popup_template.h"

namespace Vantor::Level {

namespace {
constexpr const char* kLanguageFile = "game_screen";

// A missing text keeps whatever the label already shows.
void SetText(const engine::Ref<engine::ui::Text>& label, const std::optional<std::string>& text) {
    if (label && text) label->SetText(*text);
}
}  // namespace

bool LevelFailedPopupManager::CanRetry() const {
    const auto* lives = Lives::LivesActionManager::instance;
    // Without a lives manager, or with lives switched off, a retry is possible even though
    // hasLives is false.
    return hasLives || !lives || !lives->UseLives();
}

void LevelFailedPopupManager::Start() {
    auto* lives = Lives::LivesActionManager::instance;
    // Recorded once, before CanRetry picks the label below, so the label and a later press rest on
    // the same count.
    hasLives = lives && (lives->GetLives() > 0 || lives->HasUnlimitedLives());
    const auto* levels = LevelActionsManager::instance;
    const int32_t level = levels ? levels->getSelectedLevel() : 0;
    if (const auto* language = Language::LanguageActionManager::instance) {
        SetText(titleText,
                language->getTextFormat(kLanguageFile, "levelfailedpopup.title", {std::to_string(level)}));
        SetText(betterLuckText, language->GetText(kLanguageFile, "levelfailedpopup.betterluck"));
        SetText(retryButtonText,
                language->GetText(kLanguageFile, CanRetry() ? "levelfailedpopup.retrybutton"
                                                            : "levelfailedpopup.continuebutton"));
    }
    // Both readers log a warning and answer an empty record when the text does not parse.
    paramFile = ReadGameScreenParams();
    levelStartPopupParamFile = ReadLevelStartPopupParams();
}

void LevelFailedPopupManager::ContinueButtonPressed() {
    // A press during the closing transition is ignored, so the follow-up is not queued twice.
    if (Closing(popupManager)) return;
    if (!CanRetry()) return CloseButtonPressed();
    // Parent, layer and order are taken now, because the callback runs after the popup has closed
    // and must not read from it.
    engine::Element* parent = element().parent();
    const auto* canvas = element().GetComponent<engine::ui::Canvas>();
    const bool sorted = canvas != nullptr;
    const std::string layer = canvas ? canvas->sortingLayerName : std::string();
    const int order = canvas ? canvas->sortingOrder : 0;
    CloseThen(popupManager, [parent = engine::Ref<engine::Element>(parent), prefab = levelStartPopupPrefab,
                             sorted, layer, order] {
        // The interstitial of paramFile.interstitialId goes here once the ads module exists.
        if (!parent || !prefab.build) return;
        engine::Element& popup =
            sorted ? OpenPopup(prefab, *parent, layer, order) : OpenPopup(prefab, *parent);
        if (auto* start = popup.GetComponentInChildren<LevelStartPopupManager>(true)) {
            const auto* levels = LevelActionsManager::instance;
            // The selected level is read when the new popup opens, with 0 standing in if there is
            // no level manager.
            start->Init(levels ? levels->getSelectedLevel() : 0);
        }
    });
}

void LevelFailedPopupManager::CloseButtonPressed() {
    if (Closing(popupManager)) return;
    engine::Runtime& rt = runtime();
    CloseThen(popupManager, [&rt] {
        // The interstitial of paramFile.interstitialId goes here once the ads module exists.
        rt.LoadSceneAsync(MapSceneName(rt));
    });
}

}  // namespace Vantor::Level
