#pragma once

// The interface a word is played on, shared by the game screen and the champions mode.

#include <functional>
#include <vector>

#include "platform/core/scene.h"
#include "puzzle/game_screen.h"

namespace engine {
class Camera;
}

namespace scenes {

// What the interface's buttons do; a missing pause action hides the pause button.
struct GameInterfaceActions {
    std::function<void()> pause;
    std::function<void()> coinHint;
    std::function<void()> videoHint;
};

struct GameInterface {
    engine::Camera* sceneCamera = nullptr;
    std::vector<Vantor::Puzzle::HUDManager*> huds;  // the four variants, tallest first
    Vantor::Puzzle::SceneCameraManager* cameraManager = nullptr;
};

// Adds to `scene` the camera that frames the 1080 x 1080 board, and to `canvas` the four
// interface variants (title, hint buttons, slot row, keyboard, tutorial hand and the level
// complete elements), the tutorial arrow and the camera manager that picks the variant.
GameInterface BuildGameInterface(engine::Runtime& rt, engine::Scene& scene, engine::Element& canvas,
                                 const GameInterfaceActions& actions);

// The burst a solved object plays.
engine::Template ObjectParticles(engine::Runtime& rt);

}  // namespace scenes
