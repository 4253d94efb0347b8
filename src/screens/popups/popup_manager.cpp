/*
 * Slides a panel in over a dimming layer and plays both out again. Awake sets the starting pose,
 * Start runs the entry, and PlayClosing ends by handing the caller's action to Finish.
 */
#include "screens/popups/popup_manager.h"

#include "platform/tween/element_tweens.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_tweens.h"

void PopupManager::Awake() {
    PrepareSlideIn(blackLayer.get(), popup.get());
}

void PopupManager::Start() {
    if (closing()) return;  // closed before its first frame: nothing to open
    SlideIn(blackLayer.get(), popup.get(), kTransitionTime);
}

void PopupManager::PlayClosing(std::function<void()> action) {
    engine::Sequence closing = engine::NewSequence();
    if (auto* image = blackLayer ? blackLayer->GetComponent<engine::ui::Image>() : nullptr)
        closing.Insert(0, engine::ui::DoColor(*image, engine::Color::Black().WithAlpha(0), kTransitionTime));
    if (popup)
        closing.Insert(
            0,
            engine::DoLocalMoveY(*popup, kPopupSlideDistance, kTransitionTime).SetEase(engine::Ease::InBack));
    // The fade and the slide both last kTransitionTime, so this runs as they end, even if either
    // target is missing.
    closing.InsertCallback(kTransitionTime, [this, action = std::move(action)] { Finish(action); });
    closing.SetTarget(*this);
}
