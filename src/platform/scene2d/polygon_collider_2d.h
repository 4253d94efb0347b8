#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/sprite.h"
#include "platform/scene2d/outline.h"

namespace engine {

// A tap area made of closed paths in its element's local units (y up), tested even-odd. When
// it wakes on an element showing a picture and has no paths yet, it outlines that picture's
// opaque pixels.
class PolygonCollider2D final : public Component {
public:
    Vec2 offset;  // added to every path point

    const std::vector<Path2D>& paths() const { return paths_; }
    void SetPaths(std::vector<Path2D> paths);
    // Outlines the sprite's opaque area (its kept alpha, else its picture file read again);
    // false, leaving the paths as they were, when the sprite has neither.
    bool CreateFromSprite(const Sprite& sprite, const OutlineOptions& options = {});

    bool OverlapPoint(Vec2 worldPoint) const;
    // Axis-aligned world bounds of the paths; empty without paths.
    Rect WorldBounds() const;
    // A world point that OverlapPoint accepts, for scripted taps: the middle of the outline when
    // that is inside, else the first inside point of a grid across it; none without paths.
    std::optional<Vec2> InteriorPoint() const;
    size_t pointCount() const;

protected:
    void Awake() override;

private:
    std::vector<Path2D> paths_;
    Rect localBounds_;
};

// The collider under a world point that is drawn in front: of those hit, the one whose
// element's picture or burst has the highest sorting layer, then order, then the smallest
// world z. Only active colliders on the given layers count; null when none is hit.
PolygonCollider2D* TopmostColliderAt(Runtime& runtime, Vec2 worldPoint, uint32_t layerMask = ~0u);

// Where a scene element shows on the screen, in screen points (origin bottom-left, y up): its
// collider's interior point, else its picture's centre, else its position, through the last
// drawn camera that shows its layer with that point inside its viewport. None when no camera
// shows it.
std::optional<Vec2> ScreenPointOf2D(Runtime& runtime, const Element& element);

}  // namespace engine
