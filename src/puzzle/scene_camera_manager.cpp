/*
 * Fits the game scene and its interface to the screen, and moves the tutorial arrow and the
 * scene's viewport during play. ChooseSceneLayout only calculates; Init, run from Awake, applies
 * its result to the camera and the interface variants. ActivateArrow projects through that camera,
 * so it relies on the viewport Init has set. A separate component loads the menu scene on the back
 * key.
 */
#include "puzzle/scene_camera_manager.h"

#include <algorithm>

#include "platform/input/input.h"
#include "platform/scene2d/camera.h"
#include "platform/tween/element_tweens.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

namespace Vantor::Puzzle {

using engine::Element;
using engine::Rect;
namespace ui = engine::ui;

// r is the screen's height over its width, and d is W / 1080. The viewport height is its width
// fraction times W / H, which makes it square in pixels: 1080 x 1920 gives r = 1.78, so 0.9 of the
// width and 0.506 of the height, both 972 pixels.
SceneLayout ChooseSceneLayout(float W, float H, float topInset, float topBarY) {
    const float r = H / W, d = W / 1080.0f;
    SceneLayout layout;
    if (r >= 2) {
        layout.variant = HudVariant::Hud2_165;
        float e = topBarY - d * topInset;
        float T = topInset;
        // The bar stops at 15, and the scene then moves only as far as the bar did. With d = 1, a
        // bar at 80 and an inset of 100, e is -20, so T becomes 100 - 35 = 65, which is also the
        // bar's way from 80 to 15.
        if (e < 15) {
            T = topInset - (15 - e) / d;
            e = 15;
        }
        layout.topBarY = e;
        layout.contentShift = T;
        layout.viewport = {0, 1 - d * (T + 1240) / H, 1, W / H};
    } else if (r >= 1.7f) {
        layout.variant = HudVariant::Hud1_777;
        layout.viewport = {0.05f, 1 - 1088 * d / H, 0.9f, 0.9f * W / H};
    } else if (r >= 1.55f) {
        layout.variant = HudVariant::Hud1_6;
        layout.viewport = {0.05f, 1 - 1058 * d / H, 0.9f, 0.9f * W / H};
    } else {
        layout.variant = HudVariant::Hud1_333;
        layout.viewport = {0.15f, 1 - 830 * d / H, 0.7f, 0.7f * W / H};
    }
    layout.topBarY = r >= 2 ? layout.topBarY : topBarY;
    return layout;
}

// The first instance stays. A later one destroys its element and returns before Init, so it does
// not touch the camera.
void SceneCameraManager::Awake() {
    if (instance && instance != this) {
        element().Destroy();
        return;
    }
    instance = this;
    Init();
}

// The arrow's sequence loops without end, so it has to be killed here. The shared pointers are
// cleared only if they still refer to this scene's objects.
void SceneCameraManager::OnDestroy() {
    if (instance == this) instance = nullptr;
    if (seq.IsActive()) seq.Kill();
    if (ObjectManager::tapCamera == sceneCamera) ObjectManager::tapCamera = nullptr;
}

// Run this once per scene: the lower part is moved by subtraction, so a second call would move it
// again.
void SceneCameraManager::Init() {
    auto* canvas = ui::CanvasSystem::Find(element());
    const float W = canvas ? float(canvas->screen().width) : 1080.0f;
    const float H = canvas ? float(canvas->screen().height) : 1920.0f;
    float topInset = 0;
    if (canvas) {
        const Rect safe = canvas->SafeAreaPixels();
        // The safe area is measured from the bottom: H = 2400 with y = 60 and height = 2240 leaves
        // an inset of 100.
        topInset = std::max(0.0f, H - safe.y - safe.height);
    }
    const float barY = hud2_165TopBar ? hud2_165TopBar->rect().anchoredPosition.y : 0;
    const SceneLayout layout = ChooseSceneLayout(W, H, topInset, barY);

    if (sceneCamera) {
        sceneCamera->orthographicSize = 5.4f;
        auto& position = sceneCamera->element().transform().localPosition;
        position = {5.4f, 5.4f, position.z};
        sceneCamera->rect = layout.viewport;
        ObjectManager::tapCamera = sceneCamera;
    }
    // Indexed by the value of HudVariant, so the order must match the enum's.
    Element* variants[] = {hud2_165, hud1_777, hud1_6, hud1_333};
    activeHud_ = variants[static_cast<int>(layout.variant)];
    if (layout.variant == HudVariant::Hud2_165) {
        if (hud2_165TopBar) hud2_165TopBar->rect().anchoredPosition.y = layout.topBarY;
        // The viewport's pixels and the canvas's units differ by the same factor, so the shift is T'.
        if (hud2_165Lower) hud2_165Lower->rect().anchoredPosition.y -= layout.contentShift;
    }
    for (Element* v : variants)
        if (v) v->SetActive(v == activeHud_);
}

void SceneCameraManager::ActivateArrow(const ObjectManager& obj) {
    if (!tutorialArrowSprite || !sceneCamera) return;
    Element& arrow = tutorialArrowSprite->element();
    arrow.SetActive(true);
    auto* canvas = ui::CanvasSystem::Find(element());
    const float W = canvas ? float(canvas->screen().width) : 1080.0f;
    const float H = canvas ? float(canvas->screen().height) : 1920.0f;
    const engine::Vec3 world = obj.element().WorldPosition();
    const engine::Vec3 target{world.x + obj.tutorialPosition.x, world.y + obj.tutorialPosition.y, world.z};
    const engine::Vec3 screen = sceneCamera->WorldToScreenPoint(target);
    // The interface is drawn over the whole screen, so its viewport point is the screen fraction.
    const float vx = screen.x / W, vy = screen.y / H;
    // Height of the screen in units of a 1080-wide canvas. Positions count from the middle, so a
    // point at the screen's centre gives (0, 0).
    const float L = H / W * 1080.0f;
    const engine::Vec2 at{vx * 1080 - 540, vy * L - L / 2};
    // The old sequence must end before the arrow is placed, or it would go on moving it around the
    // former target.
    if (seq.IsActive()) seq.Kill();
    arrow.rect().anchoredPosition = at;
    seq = engine::NewSequence();
    seq.Append(engine::DoAnchorPosY(arrow, at.y + 25, 1)).Append(engine::DoAnchorPosY(arrow, at.y, 1)).SetLoops(-1);
    seq.SetTarget(arrow);
}

void SceneCameraManager::DeactivateArrow() {
    if (!tutorialArrowSprite) return;
    if (seq.IsActive()) seq.Kill();
    tutorialArrowSprite->element().SetActive(false);
}

// Slides the viewport to the middle of the screen's height in one second, keeping its size and x:
// a height of 0.5 ends at y = 0.25.
void SceneCameraManager::LevelCompleteEvent() {
    if (!sceneCamera) return;
    engine::Camera* camera = sceneCamera;
    Rect to = camera->rect;
    to.y = (1 - to.height) / 2;
    engine::To(
        camera, [camera] { return camera->rect; }, [camera](Rect r) { camera->rect = r; }, to, 1);
}

std::string GameScreenManager::MenuScene(engine::Runtime& runtime) {
    return runtime.HasScene("MenuScreen") ? "MenuScreen" : "LoadedScreen";
}

void GameScreenManager::Update(float) {
    auto* input = runtime().TryGet<engine::Input>();
    if (!input || leaving_) return;
    // Once, when the key goes down: a held key must not start a load every frame.
    if (input->GetKeyDown(engine::Key::Escape) || input->GetKeyDown(engine::Key::Backspace)) {
        // Set before the load starts and not cleared again, so further presses while the scene
        // loads do nothing.
        leaving_ = true;
        runtime().LoadSceneAsync(MenuScene(runtime()));
    }
}

}  // namespace Vantor::Puzzle
