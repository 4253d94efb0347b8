/*
 * Helpers for closing level popups and moving on: they name the scene to return to, start the next
 * level's load, and run a follow-up action at once when there is no transition.
 */
#include "popups/level_popups_common.h"

#include "framework/scene_flow/orvello_scene_manager.h"

namespace Vantor::Level {

std::string MapSceneName(engine::Runtime& runtime) {
    return runtime.HasScene("MenuScreen") ? "MenuScreen" : "LoadedScreen";
}

void LoadNextLevelAsync(engine::Runtime&) {
    OrvelloSceneManager::LoadNextLevelAsync();
}

void CloseThen(const engine::Ref<PopupTransition>& transition, std::function<void()> action) {
    if (transition) {
        transition->ClosePopup(std::move(action));
        return;
    }
    if (action) action();
}

}  // namespace Vantor::Level
