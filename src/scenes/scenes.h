#pragma once

namespace engine {
class Runtime;
}

namespace scenes {

// Registers every scene of the game (and the engine's own test scenes) by name.
void RegisterAll(engine::Runtime& runtime);

// The scene a normal start opens.
inline constexpr const char* kFirstScene = "StartScreen";

// What a headless start with no script shows: each screen, with a screenshot of it.
extern const char* const kDemoScript;

}  // namespace scenes
