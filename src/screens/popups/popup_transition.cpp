/*
 * Shared core of the popup transitions: the panel scale for a screen's shape, the standard
 * slide-in, and a closing that runs once. Opening tweens collect in opening_; ClosePopup sets
 * closing_, disables the buttons, kills those tweens and hands over to the derived PlayClosing.
 * Finish is the last step, running the caller's action before the dimming element is destroyed.
 */
#include "screens/popups/popup_transition.h"

#include "platform/tween/element_tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_tweens.h"

// Works on height / width: 1536x2048 gives 1.33 and 0.8, 1200x1920 gives 1.6 and 0.9, 1080x1920
// meets the upper bound and gets 1. A width of zero or less returns 1 before the division.
engine::Vec3 ScreenShapeScale(int width, int height) {
    if (width <= 0) return {1, 1, 1};
    const float ratio = static_cast<float>(height) / static_cast<float>(width);
    const float scale = ratio < 1.6f ? 0.8f : ratio < 1.7777778f ? 0.9f : 1.f;
    return {scale, scale, 1};
}

engine::Vec3 ScreenShapeScale(engine::Runtime& runtime) {
    const auto& screen = engine::ui::CanvasSystem::Of(runtime).screen();
    return ScreenShapeScale(screen.width, screen.height);
}

void PopupTransition::ClosePopup(std::function<void()> action) {
    if (closing_) return;
    closing_ = true;
    StopButtons();
    // A running opening tween would keep writing the position and colour that the closing
    // animates.
    for (auto& tween : opening_) tween.Kill();
    opening_.clear();
    PlayClosing(std::move(action));
}

void PopupTransition::StopButtons() {
    std::vector<engine::ui::Selectable*> selectables;
    std::vector<engine::Element*> roots = ExtraButtonRoots();
    roots.push_back(Dimming());
    roots.push_back(&element());
    for (engine::Element* root : roots)
        if (root) root->GetComponentsInChildren(selectables, true);
    for (auto* selectable : selectables) selectable->SetInteractable(false);
}

void PopupTransition::Finish(const std::function<void()>& action) {
    // Held as a Ref and tested after the action, because the action may itself remove the popup.
    engine::Ref<engine::Element> dimming = Dimming();
    if (action) action();
    if (dimming) dimming->Destroy();
}

void PopupTransition::PrepareSlideIn(engine::Element* blackLayer, engine::Element* panel) {
    if (blackLayer) blackLayer->transform().localScale = {1, 1, 1};
    if (auto* image = blackLayer ? blackLayer->GetComponent<engine::ui::Image>() : nullptr)
        image->color = engine::Color::Black().WithAlpha(0);
    if (panel) {
        panel->transform().localScale = ScreenShapeScale(runtime());
        // Added to the current y, while SlideIn ends at an absolute 0, so a panel is expected to
        // rest at local y 0.
        panel->transform().localPosition.y += kPopupSlideDistance;
    }
}

void PopupTransition::SlideIn(engine::Element* blackLayer, engine::Element* panel, float duration) {
    if (auto* image = blackLayer ? blackLayer->GetComponent<engine::ui::Image>() : nullptr)
        opening_.push_back(engine::ui::DoColor(*image, engine::Color::Black().WithAlpha(0.5f), duration));
    if (panel) opening_.push_back(engine::DoLocalMoveY(*panel, 0, duration).SetEase(engine::Ease::OutBack));
}
