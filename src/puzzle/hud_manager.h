#pragma once

#include "platform/core/component.h"
#include "platform/tween/tween.h"
#include "puzzle/object_manager.h"

namespace engine {
class ParticleBurst;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace Vantor::Puzzle {

// The bobbing of the tutorial hand.
class HandTutorialManager : public engine::Component {
public:
    engine::Sequence seq;
    void BeginMove();

protected:
    void OnDestroy() override;
};

// The coin hint's price label.
class CoinClueLabelManager : public engine::Component {
protected:
    void Start() override;
};

// One layout variant of the game screen's interface.
class HUDManager : public engine::Component {
public:
    static constexpr const char* kEnvironmentFile = "Firebase/environment.json";
    static constexpr const char* kDebugScene = "OrvelloDebugScene";
    // How far below the key's centre the hand's fingertip sits.
    static constexpr float kHandDrop = 70;

    engine::Element* topHud = nullptr;
    engine::ui::Text* title = nullptr;
    engine::Element* keyboard = nullptr;
    engine::Element* keyLayouts = nullptr;
    engine::Element* lettersContainer = nullptr;
    engine::ui::Text* congratulationsText = nullptr;
    engine::ui::Text* tapText = nullptr;
    engine::ui::Image* winLineImage = nullptr;
    engine::ui::Image* winLineImage2 = nullptr;
    engine::ParticleBurst* levelCompleteParticles = nullptr;
    engine::ui::Button* coinCluesButton = nullptr;
    engine::ui::Button* videoCluesButton = nullptr;
    engine::ui::Image* tutorialHandImage = nullptr;
    engine::ui::Image* tutorialShineImage = nullptr;
    engine::ui::Button* debugButton = nullptr;

    // False when no unused key shows the wanted letter.
    bool SetTutorialHand(const ObjectManager& obj);
    void HideTutorialHand();
    void LevelCompleteEvent();
    engine::Routine ContinueLevelCompleteEvent();
    void InitKeyboard() {}

protected:
    void Awake() override;
};

// True when the build's environment file reads exactly "development".
bool IsDevelopmentBuild();

}  // namespace Vantor::Puzzle
