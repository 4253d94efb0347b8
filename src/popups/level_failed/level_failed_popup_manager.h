#pragma once

#include "levels/game_screen_param_file.h"
#include "platform/core/component.h"
#include "platform/core/scene.h"
#include "platform/ui/text.h"
#include "popups/level_start/level_start_popup_manager.h"
#include "screens/popups/popup_transition.h"

namespace Vantor::Level {

// Opened by the level flow when a level is failed: retry through the level start popup while
// the player has a life (or lives are not used), otherwise back to the map.
class LevelFailedPopupManager : public engine::Component {
  public:
    engine::Template levelStartPopupPrefab;
    engine::Ref<engine::ui::Text> titleText, betterLuckText, retryButtonText;
    engine::Ref<PopupTransition> popupManager;
    GameScreenParamFile paramFile;
    LevelStartPopupParamFile levelStartPopupParamFile;
    bool hasLives = false;

    void ContinueButtonPressed();
    void CloseButtonPressed();

    // Whether continue retries the level rather than leading to the map.
    bool CanRetry() const;

  protected:
    void Start() override;
};

}  // namespace Vantor::Level
