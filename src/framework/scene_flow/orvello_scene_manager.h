#pragma once

#include <memory>
#include <string>

#include "platform/core/scene.h"

namespace engine {
class Runtime;
}

namespace Vantor {

// Which scene plays a level: the game screen for the levels of the map, the champions intro
// or the champions words beyond them.
//
// The level is the selected level, so a replay of an early level after the last one plays
// that level; every path that starts a level selects it first. With no selected level yet,
// the current level stands in.
class OrvelloSceneManager {
  public:
    static constexpr const char* kGameScene = "GameScreen";
    static constexpr const char* kChampionsIntroScene = "ChampionsIntroScene";
    static constexpr const char* kChampionsScene = "ChampionsScene";
    static constexpr const char* kChampionsLevelKey = "champions_league_current_level";

    // "ChampionsIntroScene" beyond maxLevels, else "GameScreen".
    static std::string NextLevelScene();
    // "GameScreen" up to maxLevels; beyond, the intro while the champions counter is 1, else
    // "ChampionsScene".
    static std::string LevelCompleteNextLevelScene();

    // Starts loading NextLevelScene() in place of the current scene.
    static std::shared_ptr<engine::AsyncOperation> LoadNextLevelAsync();
    // Loads LevelCompleteNextLevelScene() at once, in place of the current scene.
    static void LevelCompleteLoadNextLevel();

    // The level the next scene plays, and the last level of the map.
    static int32_t PlayedLevel();
    static int32_t MaxLevels();
    // The stored champions counter (1 when never stored).
    static int32_t ChampionsLevel(engine::Runtime& runtime);
};

}  // namespace Vantor
