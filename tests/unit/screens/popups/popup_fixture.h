#pragma once

#include <cmath>
#include <functional>
#include <string>

#include "platform/tween/tween.h"
#include "screens/popups/popup_template.h"
#include "ui/ui_fixture.h"

namespace popup_testing {

inline const char* KindName(PopupKind kind) {
    switch (kind) {
        case PopupKind::Slide:
            return "PopupManager";
        case PopupKind::FadeIn:
            return "PopupFadeInManager";
        case PopupKind::Irregular:
            return "IrregularPopupFadeInManager";
    }
    return "?";
}

// A 1080 x 1920 screen with tweens and a popup layer over a screen canvas.
class PopupTest : public ui_testing::UiTest {
  protected:
    PopupTest()
        : tweens(rt.AddSubsystem<engine::TweenSystem>()),
          layer(engine::ui::Build(Canvas("Screen"), "PopupLayer").Stretch()) {}

    // Opens a skeleton popup; `fill` adds content and may change the parts before creation.
    PopupParts Open(PopupKind kind, const std::function<void(PopupParts&)>& fill = {}) {
        PopupParts made;
        OpenPopup(PopupTemplate("Popup", {.kind = kind},
                                [&](PopupParts& p) {
                                    if (fill) fill(p);
                                    made = p;
                                }),
                  layer);
        return made;
    }
    void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60))); }
    // A tap on an element where it is now.
    void TapOn(const engine::Element& e) {
        auto point = engine::ui::ScreenPointOf(e);
        ASSERT_TRUE(point);
        input.InjectTap(*point);
        Frames(2);
    }
    double Now() { return rt.clock().time; }

    engine::TweenSystem& tweens;
    engine::Element& layer;
};

}  // namespace popup_testing
