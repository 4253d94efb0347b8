#pragma once

#include <functional>

#include "platform/core/component.h"
#include "screens/popups/popup_transition.h"

namespace Vantor {

// "Leave the game?": exit quits the app; continue and close go back to where the player was.
class QuitPopupManager : public engine::Component {
  public:
    engine::Ref<PopupTransition> popupManager;
    // Set by the opener; runs once the popup has closed without quitting.
    std::function<void()> continueAction;

    void SetContinueAction(std::function<void()> action) { continueAction = std::move(action); }

    void ExitButtonPressed();
    void ContinueButtonPressed();
    void CloseButtonPressed();
};

}  // namespace Vantor
