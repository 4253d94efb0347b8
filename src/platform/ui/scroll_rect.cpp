/*
 * Scrolls content inside a viewport by writing the content's anchoredPosition. A drag remembers
 * where the pointer and the content started and places the content from the whole movement since
 * then; after it ends, LateUpdate coasts on velocity or springs back to the edge. Both take their
 * correction from Offset and finish in SetContentPosition, which applies the axis switches and
 * raises onValueChanged.
 */
#include "platform/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

float Axis(const Vec2& v, int a) { return a == 0 ? v.x : v.y; }
float& Axis(Vec2& v, int a) { return a == 0 ? v.x : v.y; }

// Follows a target like a critically damped spring.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps omega finite when elasticity is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    // The polynomial stands in for exp(x). With smoothTime 0.1 and dt 1/60, x is 0.333 and decay
    // 0.717, so content at rest 100 units out is 95.5 out after one frame.
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    if ((target - current > 0) == (out > target)) {  // never overshoot
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}

// Pulling past the edge moves the content less and less.
float RubberDelta(float overStretch, float viewSize) {
    // The result keeps the sign of overStretch and approaches viewSize without reaching it: 100
    // units past the edge of a 400 unit view become about 48.
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(overStretch) * 0.55f / viewSize + 1)) * viewSize * (overStretch < 0 ? -1.f : 1.f);
}

}  // namespace

void RectMask::Awake() { CanvasSystem::Of(runtime()).Enlist(&CanvasSystem::Parts::mask, *this); }
void RectMask::OnDestroy() {
    if (auto* s = CanvasSystem::Find(*this)) s->Dismiss(&CanvasSystem::Parts::mask, *this);
}

// The mask is added only when absent, so setting the same viewport twice does not stack masks.
void ScrollRect::SetViewport(Element& viewport) {
    viewport_ = Ref<Element>(&viewport);
    if (!viewport.GetComponent<RectMask>()) viewport.AddComponent<RectMask>();
}

Rect ScrollRect::ViewRect() const {
    auto placement = CanvasSystem::Of(runtime()).PlacementOf(viewport());
    return placement ? placement->rect : Rect{};
}

Rect ScrollRect::ContentRect() const {
    const Element* c = content_.get();
    if (!c || !c->rectOrNull()) return {};
    Rect r = c->rectOrNull()->PlaceIn(ViewRect());
    r.x += c->transform().localPosition.x;
    r.y += c->transform().localPosition.y;
    return r;
}

Vec2 ScrollRect::ContentPosition() const { return content_ ? content_->rect().anchoredPosition : Vec2{}; }

// A switched-off axis keeps its present value. The position is written before the event, so
// listeners get the new normalized position, and an unchanged position raises nothing.
void ScrollRect::SetContentPosition(Vec2 p) {
    Element* c = content_.get();
    if (!c) return;
    Vec2& at = c->rect().anchoredPosition;
    if (!horizontal) p.x = at.x;
    if (!vertical) p.y = at.y;
    if (p == at) return;
    at = p;
    onValueChanged.Raise(normalizedPosition());
}

// With a view of 0..400 and content of 0..1000, a delta of 50 leaves a gap at the low edge and
// gives -50; a delta of -650 ends the content at 350 and gives 50.
Vec2 ScrollRect::Offset(Vec2 delta) const {
    Vec2 offset;
    if (movementType == Movement::Unrestricted) return offset;
    const Rect view = ViewRect();
    Rect content = ContentRect();
    const Vec2 pivot = content_ ? content_->rect().pivot : Vec2{0.5f, 0.5f};
    for (int a = 0; a < 2; ++a) {
        if (!(a == 0 ? horizontal : vertical)) continue;
        float cMin = Axis(content.min(), a) + Axis(delta, a);
        float cSize = Axis(content.size(), a);
        const float vMin = Axis(view.min(), a), vSize = Axis(view.size(), a);
        // Short content is treated as filling the view. Content 100 high in a view of 400 with
        // pivot 1 rests at 300; subtracting 300 * 1 makes its start 0, so no correction is due.
        if (cSize < vSize) {  // short content rests by its pivot
            cMin -= (vSize - cSize) * Axis(pivot, a);
            cSize = vSize;
        }
        const float cMax = cMin + cSize, vMax = vMin + vSize;
        if (cMin > vMin + 0.001f)
            Axis(offset, a) = vMin - cMin;
        else if (cMax < vMax - 0.001f)
            Axis(offset, a) = vMax - cMax;
    }
    return offset;
}

// With a range of 600 and the content's low edge 150 below the view's, the result is 0.25. It is
// not clamped, so an elastic pull reads below 0 or above 1.
Vec2 ScrollRect::normalizedPosition() {
    const Rect view = ViewRect(), content = ContentRect();
    Vec2 out;
    for (int a = 0; a < 2; ++a) {
        const float range = Axis(content.size(), a) - Axis(view.size(), a);
        Axis(out, a) = range > 0 ? (Axis(view.min(), a) - Axis(content.min(), a)) / range
                                 : (Axis(view.min(), a) > Axis(content.min(), a) ? 1.f : 0.f);
    }
    return out;
}

// Moves by the difference between the wanted and the present low edge, so anchors and pivot need
// no handling here. Clearing velocity stops earlier inertia from carrying the content off again.
void ScrollRect::SetNormalizedPosition(Vec2 n) {
    const Rect view = ViewRect(), content = ContentRect();
    Vec2 p = ContentPosition();
    for (int a = 0; a < 2; ++a) {
        const float range = Axis(content.size(), a) - Axis(view.size(), a);
        const float wantedMin = Axis(view.min(), a) - std::clamp(Axis(n, a), 0.f, 1.f) * std::max(0.f, range);
        Axis(p, a) += wantedMin - Axis(content.min(), a);
    }
    SetContentPosition(p);
    velocity = {};
}

// The other axis passes through SetNormalizedPosition too, so it is clamped to 0..1, and velocity
// is cleared on both axes.
void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }
void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }

std::optional<Vec2> ScrollRect::PointerInView(Vec2 screenPixel) const {
    auto& system = CanvasSystem::Of(runtime());
    auto placement = system.PlacementOf(viewport());
    if (!placement) return std::nullopt;
    auto inverse = placement->toCanvas.Inverse();
    if (!inverse) return std::nullopt;
    return inverse->Apply(system.ScreenToCanvas(screenPixel));
}

void ScrollRect::OnBeginDrag(const PointerEvent& e) {
    // Start from where the press was, so the threshold's worth of movement is not lost.
    auto start = PointerInView(e.pressPosition);
    // On this return dragging_ stays false, so OnDrag ignores the moves that follow.
    if (!start || !content_) return;
    dragging_ = true;
    velocity = {};
    pointerStart_ = *start;
    contentStart_ = ContentPosition();
    OnDrag(e);
}

void ScrollRect::OnDrag(const PointerEvent& e) {
    if (!dragging_) return;
    auto now = PointerInView(e.position);
    if (!now) return;
    // Working from the drag's start keeps rounding errors from adding up. Offset expects a delta
    // from the present position, hence the subtraction.
    Vec2 position = contentStart_ + (*now - pointerStart_);
    const Vec2 offset = Offset(position - ContentPosition());
    position += offset;
    // Adding offset put the content on the edge; this lets it back out by the damped amount.
    if (movementType == Movement::Elastic) {
        const Rect view = ViewRect();
        for (int a = 0; a < 2; ++a)
            if (Axis(offset, a) != 0) Axis(position, a) -= RubberDelta(Axis(offset, a), Axis(view.size(), a));
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEvent&) { dragging_ = false; }

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity = {};
    // Otherwise a move made while disabled would count as drag speed after enabling.
    havePrevious_ = false;
}

void ScrollRect::LateUpdate(float) {
    if (!content_) return;
    // Real time: scrolling keeps its feel when the game is paused.
    const float dt = static_cast<float>(runtime().clock().unscaledDeltaTime);
    if (dt <= 0) return;
    const Vec2 offset = Offset({});
    if (!dragging_ && (offset != Vec2{} || velocity != Vec2{})) {
        Vec2 position = ContentPosition();
        for (int a = 0; a < 2; ++a) {
            float& v = Axis(velocity, a);
            if (movementType == Movement::Elastic && Axis(offset, a) != 0) {
                Axis(position, a) = SmoothDamp(Axis(position, a), Axis(position, a) + Axis(offset, a), v, elasticity, dt);
                if (std::fabs(v) < 1) v = 0;
            } else if (inertia) {
                // Raising to dt makes the slowdown independent of frame rate: 1000 becomes 135
                // after one second, in one step or sixty.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                Axis(position, a) += v * dt;
            } else {
                v = 0;
            }
        }
        // Corrected before it is written, so clamped content is not shown past its edge.
        if (movementType == Movement::Clamped) position += Offset(position - ContentPosition());
        SetContentPosition(position);
    }
    const Vec2 now = ContentPosition();
    if (dragging_ && inertia && havePrevious_) {
        const Vec2 fresh = (now - previousPosition_) / dt;
        // Blends a sixth of the newest speed in at 60 frames per second, so holding still before
        // release bleeds the speed away: 1000 falls to about 160 in ten frames.
        velocity = Lerp(velocity, fresh, std::min(1.f, dt * 10));
    }
    previousPosition_ = now;
    havePrevious_ = true;
}

}  // namespace engine::ui
