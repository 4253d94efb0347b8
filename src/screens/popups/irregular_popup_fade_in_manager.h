#pragma once

#include <array>
#include <functional>
#include <vector>

#include "platform/ui/image.h"
#include "screens/popups/popup_transition.h"

// The popup transition of the "Irregular" style: the panel grows from nothing over a dark sky
// whose planets and stars spin, drift and twinkle while it is open; on closing everything fades,
// a last star flashes and the sky goes.
class IrregularPopupFadeInManager : public PopupTransition {
  public:
    // The dimming image; destroying its element removes the popup.
    engine::Ref<engine::ui::Image> blackBackground;
    engine::Ref<engine::Element> popup;
    // Decoration; the template must have all of them.
    engine::Ref<engine::ui::Image> planet1, planet2;
    engine::Ref<engine::ui::Image> star1, star2, star3, star4, star5, star6;
    // Flashes when the popup closes.
    engine::Ref<engine::ui::Image> finalStar;

    // The panel's resting scale, by screen shape.
    engine::Vec3 newScale{1, 1, 1};
    // Every looping animation of the open popup, stopped together on close and destruction.
    std::vector<engine::Sequence> sequences;

    static constexpr float black_background_fade_time = 0.25f;
    static constexpr float popup_scale_time = 0.25f;

    // Planets first, then the stars.
    std::array<engine::ui::Image*, 8> Decorations() const;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override { KillSequences(); }

    engine::Element* Dimming() const override {
        return blackBackground ? &blackBackground->element() : nullptr;
    }
    void PlayClosing(std::function<void()> action) override;

  private:
    void Float(float restHeight);
    void KillSequences();
};
