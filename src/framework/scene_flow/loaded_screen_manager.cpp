/*
 * Places the logo and play button for the screen's shape, puts the terms popup in front when
 * needed, and starts the level on a press. Awake does the layout and Start the terms check.
 * PlayButtonPressed locks the button and starts the Play routine, which loads the scene in the
 * background while the screen fades and holds its activation until the logo has gone.
 */
#include "framework/scene_flow/loaded_screen_manager.h"

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"
#include "presentation/analytics/firebase_analytics_manager.h"

namespace Vantor {

// The ratio is height to width, tested from the tallest shape down: 1920/1080 = 1.778 gets scale
// 1, 1280/800 = 1.6 gets 0.9, and 1024/768 = 1.333 gets 0.75.
LoadedScreenManager::Layout LoadedScreenManager::LayoutFor(float r) {
    if (r >= 1.777f) return {1, -370, 139};
    if (r >= 1.6f) return {0.9f, -270, 129};
    return {0.75f, -270, 129};
}

void LoadedScreenManager::Awake() {
    const auto& screen = engine::ui::CanvasSystem::Of(runtime()).screen();
    // The casts keep the fraction; whole-number division would turn 1920/1080 into 1 and pick the
    // last layout.
    const Layout layout = LayoutFor(static_cast<float>(screen.height) / static_cast<float>(screen.width));
    for (auto [ref, y] : {std::pair{&logoObject, layout.logoY}, std::pair{&buttonGameObject, layout.buttonY}}) {
        if (engine::Element* e = ref->get()) {
            e->rect().anchoredPosition.y = y;
            e->transform().localScale = {layout.scale, layout.scale, 1};
        }
    }
}

void LoadedScreenManager::Start() {
    // With no link set, the terms count as accepted and the button stays.
    if (!termsAccepted || termsAccepted()) return;
    if (engine::Element* parent = popupParent.get(); parent && showTermsPopup) showTermsPopup(*parent);
    // The button is hidden even if no popup could be shown, and this class does not show it again.
    if (engine::Element* button = buttonGameObject.get()) button->SetActive(false);
    Firebase::FirebaseAnalyticsManager::Log("privacy_policy_shown");
}

void LoadedScreenManager::PlayButtonPressed() {
    // One level per press, however fast the taps come.
    if (pressed_) return;
    pressed_ = true;
    if (engine::Element* button = buttonGameObject.get()) {
        std::vector<engine::ui::Selectable*> buttons;
        button->GetComponentsInChildren(buttons, true);
        for (auto* b : buttons) b->SetInteractable(false);
    }
    StartRoutine(Play());
}

engine::Routine LoadedScreenManager::Play() {
    const std::string scene = levelStart ? levelStart() : "GameScreen";
    async = runtime().LoadSceneAsync(scene);
    // Holds the loaded scene back so that it cannot replace this one in the middle of the fade.
    async->allowSceneActivation = false;
    co_await engine::NextFrame();

    std::vector<engine::ui::Graphic*> graphics;
    if (engine::Element* button = buttonGameObject.get()) button->GetComponentsInChildren(graphics, true);
    for (auto* g : graphics) engine::ui::DoFade(*g, 0, 1);
    engine::ui::Image* logo = logoObject ? logoObject->GetComponent<engine::ui::Image>() : nullptr;
    // Only the logo's fade sets the flag; the button's graphics fade over the same second. Without
    // a logo the flag is set at once, or the wait below would not end.
    if (logo) engine::ui::DoFade(*logo, 0, 1).OnComplete([this] { logoFaded_ = true; });
    else logoFaded_ = true;
    co_await engine::WaitUntil([this] { return logoFaded_; });
    co_await engine::NextFrame();
    async->allowSceneActivation = true;
}

}  // namespace Vantor
