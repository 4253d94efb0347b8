/*
 * Turns the answer to the leave question into quitting or resuming; presses that come while the
 * popup is closing are ignored.
 */
#include "popups/quit/quit_popup_manager.h"

#include "platform/core/runtime.h"
#include "popups/level_popups_common.h"

namespace Vantor {

void QuitPopupManager::ExitButtonPressed() {
    if (Level::Closing(popupManager)) return;
    engine::Runtime& rt = runtime();
    // The lambda holds the runtime, not this popup.
    Level::CloseThen(popupManager, [&rt] { rt.Quit(); });
}

void QuitPopupManager::ContinueButtonPressed() {
    if (Level::Closing(popupManager)) return;
    Level::CloseThen(popupManager, [action = continueAction] {
        if (action) action();
    });
}

void QuitPopupManager::CloseButtonPressed() {
    ContinueButtonPressed();
}

}  // namespace Vantor
