#pragma once

#include <optional>

#include "platform/core/math.h"

namespace engine {
class Runtime;
}

namespace Vantor::Navigation {

// What a canvas scaler would give: the design resolution the interface was laid out for.
struct CanvasScaler {
    engine::Vec2 referenceResolution{1080, 1920};
};

// The margins the screen's safe area leaves on each side, in pixels, or in the scaler's design
// units when one is given (truncated to whole units).
class VantorSafeAreaHelper {
  public:
    static int getTopMargin(engine::Runtime& runtime, std::optional<CanvasScaler> scaler = std::nullopt);
    static int getBottomMargin(engine::Runtime& runtime, std::optional<CanvasScaler> scaler = std::nullopt);
    static int getLeftMargin(engine::Runtime& runtime, std::optional<CanvasScaler> scaler = std::nullopt);
    static int getRightMargin(engine::Runtime& runtime, std::optional<CanvasScaler> scaler = std::nullopt);
    // The safe area's share of the screen's width and height.
    static float getHorizontalSafeAreaPercentage(engine::Runtime& runtime);
    static float getVerticalSafeAreaPercentage(engine::Runtime& runtime);

    // The same from a screen and its safe area (pixels, y from the bottom).
    struct Margins {
        int top, bottom, left, right;
    };
    static Margins MarginsOf(engine::Vec2 screen, engine::Rect safe, std::optional<CanvasScaler> scaler);
};

}  // namespace Vantor::Navigation
