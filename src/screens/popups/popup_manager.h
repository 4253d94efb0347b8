#pragma once

#include <functional>

#include "screens/popups/popup_transition.h"

// The standard popup transition: the black layer fades to half black while the panel drops in
// from above, and on closing both run backwards before the popup is removed.
class PopupManager : public PopupTransition {
  public:
    // The panel that moves.
    engine::Ref<engine::Element> popup;
    // The full-screen dimming element with an image; destroying it removes the popup.
    engine::Ref<engine::Element> blackLayer;

    static constexpr float kTransitionTime = 0.5f;

  protected:
    void Awake() override;
    void Start() override;

    engine::Element* Dimming() const override { return blackLayer.get(); }
    void PlayClosing(std::function<void()> action) override;
};
