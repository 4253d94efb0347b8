/*
 * Measures how much of the screen lies outside the safe area. The four margin getters read the
 * current screen and safe area from the canvas system and pass them to MarginsOf, which does the
 * arithmetic without touching the runtime, then each picks one side of the result. The two
 * percentage getters divide the safe area's size by the screen's. Nothing is cached, so a later
 * call sees a changed screen.
 */
#include "screens/navigation/vantor_safe_area_helper.h"

#include "platform/ui/canvas.h"

namespace Vantor::Navigation {

namespace ui = engine::ui;

namespace {

engine::Vec2 ScreenOf(engine::Runtime& runtime) {
    const auto& s = ui::CanvasSystem::Of(runtime).screen();
    return {static_cast<float>(s.width), static_cast<float>(s.height)};
}

}  // namespace

VantorSafeAreaHelper::Margins VantorSafeAreaHelper::MarginsOf(engine::Vec2 screen, engine::Rect safe,
                                                              std::optional<CanvasScaler> scaler) {
    // The rectangle's y is its lower edge, so the top margin is what remains above it. On a
    // 1080x2400 screen with a safe area at y 60 and 2220 high, top is 2400 - 2220 - 60 = 120 and
    // bottom is 60.
    float top = screen.y - safe.height - safe.y;
    float bottom = safe.y;
    float left = safe.x;
    float right = screen.x - safe.width - safe.x;
    // Each axis gets its own factor. With a 1080x1920 reference the margins above become 120 x 0.8
    // = 96 and 60 x 0.8 = 48. A screen without a size would divide by zero, so its margins stay in
    // pixels.
    if (scaler && screen.x > 0 && screen.y > 0) {
        const float vertical = scaler->referenceResolution.y / screen.y;
        const float horizontal = scaler->referenceResolution.x / screen.x;
        top *= vertical;
        bottom *= vertical;
        left *= horizontal;
        right *= horizontal;
    }
    return {static_cast<int>(top), static_cast<int>(bottom), static_cast<int>(left), static_cast<int>(right)};
}

int VantorSafeAreaHelper::getTopMargin(engine::Runtime& runtime, std::optional<CanvasScaler> scaler) {
    return MarginsOf(ScreenOf(runtime), ui::CanvasSystem::Of(runtime).SafeAreaPixels(), scaler).top;
}
int VantorSafeAreaHelper::getBottomMargin(engine::Runtime& runtime, std::optional<CanvasScaler> scaler) {
    return MarginsOf(ScreenOf(runtime), ui::CanvasSystem::Of(runtime).SafeAreaPixels(), scaler).bottom;
}
int VantorSafeAreaHelper::getLeftMargin(engine::Runtime& runtime, std::optional<CanvasScaler> scaler) {
    return MarginsOf(ScreenOf(runtime), ui::CanvasSystem::Of(runtime).SafeAreaPixels(), scaler).left;
}
int VantorSafeAreaHelper::getRightMargin(engine::Runtime& runtime, std::optional<CanvasScaler> scaler) {
    return MarginsOf(ScreenOf(runtime), ui::CanvasSystem::Of(runtime).SafeAreaPixels(), scaler).right;
}

float VantorSafeAreaHelper::getHorizontalSafeAreaPercentage(engine::Runtime& runtime) {
    const engine::Vec2 screen = ScreenOf(runtime);
    // A fraction and not a figure out of 100; a screen with no width counts as wholly usable.
    return screen.x > 0 ? ui::CanvasSystem::Of(runtime).SafeAreaPixels().width / screen.x : 1;
}

float VantorSafeAreaHelper::getVerticalSafeAreaPercentage(engine::Runtime& runtime) {
    const engine::Vec2 screen = ScreenOf(runtime);
    return screen.y > 0 ? ui::CanvasSystem::Of(runtime).SafeAreaPixels().height / screen.y : 1;
}

}  // namespace Vantor::Navigation
