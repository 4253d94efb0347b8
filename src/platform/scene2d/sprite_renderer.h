#pragma once

#include <string_view>

#include "platform/render/sprite.h"
#include "platform/scene2d/drawable.h"

namespace engine {

// Shows a picture at its element's world position, rotation and scale.
class SpriteRenderer final : public Drawable2D {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(SpritePtr sprite) : sprite_(std::move(sprite)) {}

    const SpritePtr& sprite() const { return sprite_; }
    void SetSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }
    // Loads the picture from the resource folder (none when it is missing).
    void SetSprite(std::string_view resourcePath, Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100);

    Color color = Color::White();  // multiplies the picture; its alpha fades it
    // Mirror the picture about its pivot.
    bool flipX = false;
    bool flipY = false;

    // The picture's corners in world space: bottom-left, bottom-right, top-right, top-left.
    bool WorldCorners(Vec2 (&corners)[4]) const;
    std::optional<Rect> WorldBounds() const override;
    void Draw(Renderer& renderer, const View2D& view) override;

private:
    SpritePtr sprite_;
};

}  // namespace engine
