#pragma once

#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/render/image.h"
#include "platform/render/renderer.h"

namespace engine {

// A picture ready to place: a texture (or a part of one), a pivot and a scale in pixels per
// world unit. Shared and immutable; "no picture" is a null SpritePtr.
struct Sprite {
    std::shared_ptr<Texture> texture;
    PixelRect rect;               // the picture's pixels in the texture, origin top-left
    Vec2 pivot{0.5f, 0.5f};       // fraction of the picture, from its bottom-left corner
    float pixelsPerUnit = 100;
    float border[4] = {0, 0, 0, 0};  // nine-slice insets in pixels: left, bottom, right, top
    std::string path;             // resource path it was loaded from; empty when generated
    std::shared_ptr<const AlphaMask> alpha;  // CPU copy of the texture's alpha, when kept

    // Size in world units.
    Vec2 size() const { return {float(rect.width) / pixelsPerUnit, float(rect.height) / pixelsPerUnit}; }
    // Texture coordinates of the picture: (u0, v0) at its top-left corner, (u1, v1) bottom-right.
    Rect uv() const {
        if (!texture || texture->width() <= 0 || texture->height() <= 0) return {0, 0, 1, 1};
        const float w = float(texture->width()), h = float(texture->height());
        return {float(rect.x) / w, float(rect.y) / h, float(rect.width) / w, float(rect.height) / h};
    }
};

using SpritePtr = std::shared_ptr<const Sprite>;

// A sprite covering a whole texture; none for no texture.
inline SpritePtr MakeSprite(std::shared_ptr<Texture> texture, Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100,
                            std::string path = {}) {
    if (!texture) return nullptr;
    auto sprite = std::make_shared<Sprite>();
    sprite->rect = {0, 0, texture->width(), texture->height()};
    sprite->texture = std::move(texture);
    sprite->pivot = pivot;
    sprite->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    sprite->path = std::move(path);
    return sprite;
}

}  // namespace engine
