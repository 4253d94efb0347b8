/*
 * Maps linear progress to eased progress with one formula per shape, keeping no state. For Bounce
 * and Elastic only the Out form is written out; Evaluate derives the In and InOut forms by
 * mirroring it. Progress is not clamped in Evaluate, so callers keep t within [0, 1].
 */
#include "platform/tween/ease.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;              // about a tenth of overshoot
constexpr float kBackInOut = kBack * 1.525f;   // the same overshoot on each half

// k equals d squared, so the first hop reaches exactly 1 at t = 1/d. Each later hop shifts t to
// its own middle and adds its lowest value: the second dips to 0.75 and is back at 1 at 2/d, since
// 0.25 + 0.75 = 1.
float OutBounce(float t) {
    // Four parabolic hops, each lower than the one before.
    constexpr float k = 7.5625f, d = 2.75f;
    if (t < 1 / d) return k * t * t;
    if (t < 2 / d) return t -= 1.5f / d, k * t * t + 0.75f;
    if (t < 2.5f / d) return t -= 2.25f / d, k * t * t + 0.9375f;
    return t -= 2.625f / d, k * t * t + 0.984375f;
}

float OutElastic(float t) {
    // The ends are pinned because the formula misses 1: at t = 1 it gives 1 + 0.5/1024, about
    // 1.0005.
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    return std::pow(2.f, -10 * t) * std::sin((10 * t - 0.75f) * (2 * kPi / 3)) + 1;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(2 - 2 * t, 2.f) / 2;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - std::pow(1 - t, 3.f);
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(2 - 2 * t, 3.f) / 2;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return (1 - std::cos(t * kPi)) / 2;
        case Ease::InBack: return t * t * ((kBack + 1) * t - kBack);
        case Ease::OutBack: {
            const float u = t - 1;
            return 1 + u * u * ((kBack + 1) * u + kBack);
        }
        // u covers 0 to 1 in the first half and v covers -1 to 0 in the second. They meet at t =
        // 0.5, where v = -1 gives (-1 + 2) / 2 = 0.5.
        case Ease::InOutBack: {
            const float u = 2 * t;
            if (u < 1) return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2;
            const float v = u - 2;
            return (v * v * ((kBackInOut + 1) * v + kBackInOut) + 2) / 2;
        }
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        // Each half runs the full curve at double speed and half height, the first one mirrored.
        // For t = 0.25, OutBounce(0.5) = 0.765625 gives about 0.117.
        case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
        case Ease::InElastic: return 1 - OutElastic(1 - t);
        case Ease::OutElastic: return OutElastic(t);
        case Ease::InOutElastic: return t < 0.5f ? (1 - OutElastic(1 - 2 * t)) / 2 : (1 + OutElastic(2 * t - 1)) / 2;
    }
    // Reached only by a value outside the enum, which is treated as linear.
    return t;
}

}  // namespace engine
