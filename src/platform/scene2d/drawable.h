#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/component.h"
#include "platform/render/affine2.h"
#include "platform/render/renderer.h"

namespace engine {

class Camera;

// What a camera hands to the things it draws.
struct View2D {
    Affine2 worldToPixels;  // world units to renderer pixels (origin top-left, y down)
    Rect world;             // the part of the world the camera sees
    const Camera* camera = nullptr;
};

// A component the cameras draw (pictures, particle bursts). Back to front: lower sorting layer,
// then lower sorting order, then larger world z (cameras look along +z, so a smaller z is
// nearer), then the one enabled first.
class Drawable2D : public Component {
public:
    int sortingLayer = 0;
    int sortingOrder = 0;

    virtual void Draw(Renderer& renderer, const View2D& view) = 0;
    // Where it lies in the world, to skip it when no camera sees it; nullopt: always drawn.
    virtual std::optional<Rect> WorldBounds() const { return std::nullopt; }
    // False for those the interface layer draws itself.
    virtual bool DrawnByCameras() const { return true; }

protected:
    // Subclasses that override these call them: they add it to and remove it from the cameras' list.
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    friend class Camera;
    uint64_t sequence_ = 0;  // order of enabling, the last tie-break
};

}  // namespace engine
