/*
 * Slides a popup in, wiggles its button icons while it is open and slides it out again. Awake sets
 * the starting pose, and Start plays the entry and reads the icon lists once, so they must be
 * filled before it runs. The wiggles loop until PlayClosing or destruction kills them through
 * StopWiggles.
 */
#include "screens/popups/popup_fade_in_manager.h"

#include "platform/tween/element_tweens.h"

void PopupFadeInManager::Awake() {
    PrepareSlideIn(blackLayer.get(), popup.get());
}

void PopupFadeInManager::Start() {
    if (closing()) return;
    SlideIn(blackLayer.get(), popup.get(), button_anim_time);
    if (topImages.empty()) return;
    for (auto& icon : buttonIcons)
        if (icon) Wiggle(*icon);
}

void PopupFadeInManager::Wiggle(engine::Element& icon) {
    struct Step {
        float degrees, seconds;
    };
    static constexpr Step kSteps[] = {{-20, 0.05f}, {20, 0.1f}, {5, 0.05f}, {20, 0.05f}, {0, 0.05f}};
    engine::Sequence wiggle = engine::NewSequence();
    // The angles are targets, not increments. The five steps take 0.3 s and end upright, so with
    // the 3 s rest the loop repeats every 3.3 s without a jump.
    for (const Step& step : kSteps) wiggle.Append(engine::DoLocalRotate(icon, step.degrees, step.seconds));
    wiggle.AppendInterval(3);
    wiggle.SetLoops(-1).SetTarget(icon);
    wiggles_.push_back(wiggle);
}

void PopupFadeInManager::StopWiggles() {
    for (auto& wiggle : wiggles_) wiggle.Kill();
    wiggles_.clear();
}

std::vector<engine::Element*> PopupFadeInManager::ExtraButtonRoots() const {
    std::vector<engine::Element*> roots;
    for (const auto& root : buttons)
        if (root) roots.push_back(root.get());
    return roots;
}

void PopupFadeInManager::PlayClosing(std::function<void()> action) {
    // A closing popup holds still; icons caught mid-wiggle go back upright.
    StopWiggles();
    for (auto& icon : buttonIcons)
        if (icon) icon->transform().localRotation = 0;
    engine::Sequence closing = engine::NewSequence();
    if (popup)
        closing.Insert(0, engine::DoLocalMoveY(*popup, kPopupSlideDistance, button_anim_time)
                              .SetEase(engine::Ease::InBack));
    // Timed to the end of the slide, and set even without a panel, so Finish still runs.
    closing.InsertCallback(button_anim_time, [this, action = std::move(action)] { Finish(action); });
    closing.SetTarget(*this);
}
