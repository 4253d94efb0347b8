#pragma once

#include <cmath>

#include "platform/ui/canvas.h"

namespace engine::ui {

// Clips everything below its element to its rectangle, for drawing and for pointers. Clips of
// masks inside masks intersect.
class RectMask : public Component {
protected:
    void Awake() override;
    void OnDestroy() override;
};

// A view onto content larger than itself: drag to scroll, with inertia and elastic or clamped
// edges. The content must be a child of the viewport (the scroll rect's own element unless
// set), and the viewport carries a RectMask.
class ScrollRect : public Component, public PointerHandler {
public:
    enum class Movement { Unrestricted, Elastic, Clamped };

    bool horizontal = true;
    bool vertical = true;
    Movement movementType = Movement::Elastic;
    float elasticity = 0.1f;        // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    Vec2 velocity;                  // content units per second
    Event<Vec2> onValueChanged;     // the normalized position

    void SetContent(Element& content) { content_ = Ref<Element>(&content); }
    // Also gives the viewport its clip.
    void SetViewport(Element& viewport);
    Element* content() const { return content_.get(); }
    Element& viewport() const { return viewport_ ? *viewport_.get() : element(); }

    // 0..1 on each axis: x 0 shows the content's left end, y 0 its bottom and 1 its top.
    Vec2 normalizedPosition();
    void SetNormalizedPosition(Vec2 position);
    float verticalNormalizedPosition() { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y);
    float horizontalNormalizedPosition() { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x);
    void StopMovement() { velocity = {}; }
    bool dragging() const { return dragging_; }

    // The viewport's rectangle and the content's, both in the viewport's frame.
    Rect ViewRect() const;
    Rect ContentRect() const;

    bool WantsDrag() const override { return true; }
    // A one-axis view leaves drags mostly along the other axis to the views around it.
    bool AcceptsDrag(Vec2 direction) const override {
        if (horizontal == vertical) return true;
        const float along = horizontal ? std::fabs(direction.x) : std::fabs(direction.y);
        const float across = horizontal ? std::fabs(direction.y) : std::fabs(direction.x);
        return along >= across;
    }
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;

protected:
    void OnDisable() override;
    void LateUpdate(float dt) override;

private:
    std::optional<Vec2> PointerInView(Vec2 screenPixel) const;
    // How far the content must move to be back inside its bounds after moving by delta.
    Vec2 Offset(Vec2 delta) const;
    void SetContentPosition(Vec2 position);
    Vec2 ContentPosition() const;

    Ref<Element> content_;
    Ref<Element> viewport_;
    bool dragging_ = false;
    Vec2 pointerStart_;
    Vec2 contentStart_;
    Vec2 previousPosition_;
    bool havePrevious_ = false;
};

}  // namespace engine::ui
