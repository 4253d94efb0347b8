/*
 * Chooses the next scene by comparing the played level with the last level of the map, then loads
 * it through the current runtime. Both scene choices read the managers' present state at each
 * call, so the level has to be selected before they are asked.
 */
#include "framework/scene_flow/orvello_scene_manager.h"

#include "levels/level_actions_manager.h"
#include "levels/level_manager.h"
#include "platform/core/runtime.h"
#include "platform/storage/settings_store.h"

namespace Vantor {

int32_t OrvelloSceneManager::MaxLevels() {
    auto* data = Level::LevelManager::instance;
    return data ? data->DefaultParams.maxLevels : 0;
}

int32_t OrvelloSceneManager::PlayedLevel() {
    auto* levels = Level::LevelActionsManager::instance;
    if (!levels) return 1;
    // A selection below 1 means that none has been made.
    const int32_t selected = levels->getSelectedLevel();
    return selected >= 1 ? selected : levels->getCurrLevel();
}

int32_t OrvelloSceneManager::ChampionsLevel(engine::Runtime& runtime) {
    auto* store = runtime.TryGet<engine::SettingsStore>();
    return store ? store->GetInt(kChampionsLevelKey, 1) : 1;
}

std::string OrvelloSceneManager::NextLevelScene() {
    // The last map level still belongs to the map: with maxLevels 100, level 100 gives the game
    // screen and 101 the intro.
    return PlayedLevel() > MaxLevels() ? kChampionsIntroScene : kGameScene;
}

std::string OrvelloSceneManager::LevelCompleteNextLevelScene() {
    if (PlayedLevel() <= MaxLevels()) return kGameScene;
    return ChampionsLevel(engine::Runtime::Current()) == 1 ? kChampionsIntroScene : kChampionsScene;
}

std::shared_ptr<engine::AsyncOperation> OrvelloSceneManager::LoadNextLevelAsync() {
    return engine::Runtime::Current().LoadSceneAsync(NextLevelScene());
}

void OrvelloSceneManager::LevelCompleteLoadNextLevel() {
    engine::Runtime::Current().LoadScene(LevelCompleteNextLevelScene());
}

}  // namespace Vantor
