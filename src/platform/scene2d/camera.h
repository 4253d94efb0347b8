#pragma once

#include <cstdint>
#include <span>

#include "platform/core/component.h"
#include "platform/render/affine2.h"
#include "platform/render/renderer.h"

namespace engine {

class Drawable2D;

enum class CameraClear { SolidColor, Nothing };

// An orthographic camera looking along +z from its element's world position (its rotation is
// not used, and depth clips nothing: z only orders what is drawn). Screen points follow the phone engine's convention: pixels of the emulated
// screen with the origin at the bottom-left and y up; z carries the distance along the view
// (world z minus the camera's). Viewport points are the same in fractions of the camera's
// rectangle.
class Camera final : public Component {
public:
    float orthographicSize = 5;      // half the view's height, in world units
    Rect rect{0, 0, 1, 1};           // the viewport: a fraction of the screen, from its bottom-left
    Color backgroundColor = Color::Black();  // drawn opaque over the viewport
    CameraClear clearFlags = CameraClear::SolidColor;
    float depth = 0;                 // cameras draw lowest depth first
    uint32_t cullingMask = ~0u;      // bit n set: elements on layer n are drawn

    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
    Vec2 ScreenToWorldPoint(Vec2 screen) const { return ScreenToWorldPoint(Vec3{screen.x, screen.y, 0}).xy(); }

    // The viewport in screen pixels (origin bottom-left, y up).
    Rect pixelRect() const;
    // The viewport in renderer pixels (origin top-left, y down), rounded and cut to the screen.
    PixelRect ClipRect() const;
    float aspect() const;
    // The part of the world it shows.
    Rect ViewRect() const;
    // World units to renderer pixels.
    Affine2 WorldToRendererPixels() const;
    bool Sees(const Element& element) const;

    // Clears the viewport and draws what it sees back to front; the number drawn.
    int Render(Renderer& renderer, std::span<Drawable2D* const> drawables) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vec2 ScreenSize() const;
};

}  // namespace engine
