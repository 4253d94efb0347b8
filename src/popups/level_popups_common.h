#pragma once

// What the level popups share: where leaving a level leads and how a level scene is loaded.

#include <functional>
#include <string>

#include "platform/core/element.h"
#include "platform/core/runtime.h"
#include "screens/popups/popup_transition.h"

namespace Vantor::Level {

// The level map's scene; the loaded screen while the game has no map.
std::string MapSceneName(engine::Runtime& runtime);

// Loads the scene that plays the selected level, asynchronously.
void LoadNextLevelAsync(engine::Runtime& runtime);

// Plays the popup's closing and then runs `action`; without a transition the action runs at once.
void CloseThen(const engine::Ref<PopupTransition>& transition, std::function<void()> action);

// Whether the popup is already on its way out, so a second tap answers nothing.
inline bool Closing(const engine::Ref<PopupTransition>& transition) {
    return transition && transition->closing();
}

inline void SetActive(const engine::Ref<engine::Element>& element, bool active) {
    if (element) element->SetActive(active);
}

}  // namespace Vantor::Level
