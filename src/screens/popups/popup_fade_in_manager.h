#pragma once

#include <functional>
#include <vector>

#include "screens/popups/popup_transition.h"

// A standard popup whose button icons wiggle while it is open, and whose closing slides the
// panel out and switches its buttons off at once.
class PopupFadeInManager : public PopupTransition {
  public:
    engine::Ref<engine::Element> popup;
    engine::Ref<engine::Element> blackLayer;
    // Every button on these and below them stops reacting when the popup starts closing.
    std::vector<engine::Ref<engine::Element>> buttons;
    // The icons wiggle only when the popup has top images; the top images stay still.
    std::vector<engine::Ref<engine::Element>> topImages;
    std::vector<engine::Ref<engine::Element>> buttonIcons;

    static constexpr float button_anim_time = 0.5f;

    // The icons' running wiggles.
    const std::vector<engine::Sequence>& wiggles() const { return wiggles_; }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override { StopWiggles(); }

    engine::Element* Dimming() const override { return blackLayer.get(); }
    std::vector<engine::Element*> ExtraButtonRoots() const override;
    void PlayClosing(std::function<void()> action) override;

  private:
    void Wiggle(engine::Element& icon);
    void StopWiggles();

    std::vector<engine::Sequence> wiggles_;
};
