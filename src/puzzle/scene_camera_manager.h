#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/tween/tween.h"
#include "puzzle/object_manager.h"

namespace engine {
class Camera;
namespace ui {
class Image;
}
}  // namespace engine

namespace Vantor::Puzzle {

// The four interface variants by screen shape.
enum class HudVariant { Hud2_165, Hud1_777, Hud1_6, Hud1_333 };

struct SceneLayout {
    HudVariant variant = HudVariant::Hud1_777;
    engine::Rect viewport;  // normalized, from the bottom-left
    float topBarY = 0;      // the tallest variant's top bar, anchored y after the safe-area rule
    float contentShift = 0; // how far the tallest variant's scene moved down under a notch, canvas units
};

// The variant and the scene viewport for a screen of W x H pixels whose top inset is
// `topInset` pixels; `topBarY` is the tallest variant's bar position as built.
SceneLayout ChooseSceneLayout(float width, float height, float topInset, float topBarY);

// Places the scene in its square viewport under the interface, chooses the interface
// variant, and points the arrow at the selected object.
class SceneCameraManager : public engine::Component {
public:
    static inline SceneCameraManager* instance = nullptr;

    engine::Camera* sceneCamera = nullptr;
    engine::Camera* hudCamera = nullptr;
    engine::Element* hud2_165 = nullptr;
    engine::Element* hud1_777 = nullptr;
    engine::Element* hud1_6 = nullptr;
    engine::Element* hud1_333 = nullptr;
    engine::Element* hud2_165TopBar = nullptr;
    // What sits below the scene in the tallest variant; it moves down with the scene.
    engine::Element* hud2_165Lower = nullptr;
    engine::ui::Image* tutorialArrowSprite = nullptr;
    engine::Sequence seq;

    void Init();
    void ActivateArrow(const ObjectManager& obj);
    void DeactivateArrow();
    void LevelCompleteEvent();
    engine::Element* ActiveHud() const { return activeHud_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Element* activeHud_ = nullptr;
};

// Leaves the game screen on the back key.
class GameScreenManager : public engine::Component {
public:
    // The level map once it exists; the home screen until then.
    static std::string MenuScene(engine::Runtime& runtime);

protected:
    void Update(float dt) override;

private:
    bool leaving_ = false;
};

}  // namespace Vantor::Puzzle
