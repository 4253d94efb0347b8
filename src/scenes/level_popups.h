#pragma once

// The popups that open, close or interrupt a level, as templates. Each root carries its
// manager; open one with OpenPopup under a screen's popup layer and call its manager's Init.

#include "platform/core/scene.h"

namespace engine {
class Runtime;
}
namespace Vantor::Level {
class LevelActionsManager;
}

namespace scenes {

// LevelStartPopupManager: Init(level).
engine::Template LevelStartPopup();
// One objective entry of the level start popups (LevelStartObjectiveManager).
engine::Template LevelStartObjective();
// ObjectivesPopupManager: Init(level, closePopupAction).
engine::Template ObjectivesPopup();
// QuitPopupManager: leave the game or go back; set continueAction.
engine::Template QuitPopup();
// NoMoreLivesPopupManager: Init().
engine::Template NoMoreLivesPopup();
// LevelFailedPopupManager; it sets itself up.
engine::Template LevelFailedPopup();
// RevivePopupManager: SetReviveAction(action).
engine::Template RevivePopup();
// RevivePopupCurrencyManager: SetReviveAction(action).
engine::Template RevivePopupCurrency();
// QuitLevelPopupManager: Init(popupAction).
engine::Template QuitLevelPopup();
// The quit-level popup already answered by the level flow: leaving goes to the map. The
// pause menu of the screens that play a level.
engine::Template LevelPausePopup();

// The level start popups of the other styles, Init(level, rewardedVideoId).
engine::Template LevelStartIrregularPopup();
engine::Template LevelStartObjectivePopup();
engine::Template LevelStartObjectiveStarsPopup();

// Gives the level flow its popup templates (failed, revive, pause, objectives).
void UseLevelPopups(Vantor::Level::LevelActionsManager& levels);

// "PopupsPreview": a development scene with one button per popup, opened as a screen would.
void RegisterPopupsPreview(engine::Runtime& runtime);

}  // namespace scenes
