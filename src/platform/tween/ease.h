#pragma once

namespace engine {

// The shape of a tween's progress over one cycle.
enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InSine, OutSine, InOutSine,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    InElastic, OutElastic, InOutElastic,
};

// Eased progress for linear progress t in [0, 1]: 0 at 0 and 1 at 1. The Back and Elastic
// shapes leave [0, 1] on the way, which is what makes a popup overshoot and settle.
float Evaluate(Ease ease, float t);

}  // namespace engine
