#pragma once

#include "platform/ui/canvas.h"

namespace engine::ui {

// Where content sits in a box: texts in their rectangle, children in a layout group.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
// 0, 0.5 or 1 from the left, and from the top.
constexpr float AnchorX(TextAnchor a) { return static_cast<int>(a) % 3 * 0.5f; }
constexpr float AnchorFromTop(TextAnchor a) { return static_cast<int>(a) / 3 * 0.5f; }

// Something drawn on a canvas: an image, a text. Drawn in hierarchy order, children over
// parents and later siblings over earlier ones; with raycastTarget it also catches pointers.
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    // Set by a button's colour transition; multiplies the colour.
    Color tint = Color::White();

    Color FinalColor(float groupAlpha) const {
        Color c = color * tint;
        c.a *= groupAlpha;
        return c;
    }
    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    // Geometry in the element's frame, inside its rectangle.
    virtual void Populate(DrawContext& context, const Rect& rect) = 0;
    // A finer hit test than the rectangle (links, fills); the rectangle test has passed.
    virtual bool Raycast(Vec2 /*local*/, const Rect& /*rect*/) const { return true; }
    // Natural size for layout; a negative axis means none. `width` is the width it will get,
    // for texts that wrap.
    virtual Vec2 PreferredSize(float /*width*/) { return {-1, -1}; }

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace engine::ui
