/*
 * Shows a level's objectives in one of three panels and closes the popup by itself after a short
 * wait. Awake reads the settings, Init picks the panel from them and starts CloseLater, which
 * passes the caller's action on to the closing step. Init relies on what Awake stored, so Awake
 * has to run first.
 */
#include "popups/objectives/objectives_popup_manager.h"

#include "framework/params/vantor_streaming_assets_helper.h"
#include "levels/level_actions_manager.h"
#include "platform/core/log.h"
#include "popups/level_popups_common.h"
#include "popups/level_start/level_start_popup_manager.h"
#include "presentation/language/language_action_manager.h"

namespace Vantor::Level {

namespace {
constexpr const char* kParamFile = "Vantor/objectives_popup_param.json";
}

void ObjectivesPopupManager::Awake() {
    paramFile = {};
    if (auto text = VantorStreamingAssetsHelper::readStreamingAssetFileData(kParamFile)) {
        try {
            // A parse error throws before the assignment, so the default set above stays and
            // objectives go to the list panel.
            paramFile = engine::FromJson<ObjectivesPopupParamFile>(*text);
        } catch (const std::exception& e) {
            engine::LogWarning(std::string(kParamFile) + ": " + e.what());
        }
    }
    objParams = ReadLevelObjectivesParams();
}

void ObjectivesPopupManager::Init(int32_t level, std::function<void()> closePopupAction) {
    levelNumber = level;
    closePopupAction_ = std::move(closePopupAction);
    if (title)
        if (auto text = Language::LanguageActionManager::Text("game_screen", "objectivespopup.title"))
            title->SetText(*text);
    const bool single = paramFile.showSingleObjectiveWithText;
    // The three conditions exclude each other: with objectives the flag picks one of two panels,
    // without them only the third shows.
    SetActive(singleObjectivePanel, objParams.hasObjectives && single);
    SetActive(objectivesPanel, objParams.hasObjectives && !single);
    SetActive(noObjectivesPanel, !objParams.hasObjectives);
    if (objParams.hasObjectives) {
        if (single) {
            if (singleObjectiveIcon)
                singleObjectiveIcon->sprite = FirstObjectivePicture(runtime(), objParams);
        } else if (objectivesPanel) {
            // Without a level manager or data for this level the panel still shows, but no entries
            // are added.
            if (const auto* levels = LevelActionsManager::instance)
                if (const auto data = levels->getLevelData(level))
                    AddObjectiveEntries(ObjectiveValues(*data), objParams, objectivePanelPrefab,
                                        *objectivesPanel);
        }
    }
    StartRoutine(CloseLater());
}

engine::Routine ObjectivesPopupManager::CloseLater() {
    co_await engine::WaitSeconds(kShownSeconds);
    CloseThen(popupManager, [action = closePopupAction_] {
        if (action) action();
    });
}

}  // namespace Vantor::Level
