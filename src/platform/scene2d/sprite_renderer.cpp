/*
 * Places a sprite's rectangle in the world and draws it as two triangles. WorldCorners does the
 * geometry from size, pivot, flips and the element's world matrix; WorldBounds and Draw both build
 * on it, so the bounds match what is drawn.
 */
#include "platform/scene2d/sprite_renderer.h"

#include <algorithm>

#include "platform/render/render_system.h"
#include "platform/scene2d/world_transform.h"

namespace engine {

void SpriteRenderer::SetSprite(std::string_view resourcePath, Vec2 pivot, float pixelsPerUnit) {
    auto* rs = runtime().TryGet<RenderSystem>();
    sprite_ = rs ? rs->LoadSprite(resourcePath, pivot, pixelsPerUnit) : nullptr;
}

bool SpriteRenderer::WorldCorners(Vec2 (&corners)[4]) const {
    if (!sprite_) return false;
    const Vec2 size = sprite_->size();
    // Puts the pivot at the local origin, so negating a side mirrors about it: width 2 and pivot
    // 0.25 give -0.5 to 1.5, flipped 0.5 to -1.5.
    float x0 = -sprite_->pivot.x * size.x, y0 = -sprite_->pivot.y * size.y;
    float x1 = x0 + size.x, y1 = y0 + size.y;
    if (flipX) x0 = -x0, x1 = -x1;
    if (flipY) y0 = -y0, y1 = -y1;
    const Affine2 m = WorldMatrix(element());
    corners[0] = m.Apply({x0, y0});
    corners[1] = m.Apply({x1, y0});
    corners[2] = m.Apply({x1, y1});
    corners[3] = m.Apply({x0, y1});
    return true;
}

std::optional<Rect> SpriteRenderer::WorldBounds() const {
    Vec2 c[4];
    if (!WorldCorners(c)) {
        const Vec3 at = element().WorldPosition();
        // Without a sprite the bounds shrink to an empty rectangle at the element's position.
        return Rect{at.x, at.y, 0, 0};
    }
    Vec2 lo = c[0], hi = c[0];
    for (const Vec2& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void SpriteRenderer::Draw(Renderer& renderer, const View2D& view) {
    Vec2 c[4];
    if (!sprite_ || !sprite_->texture || color.a <= 0 || !WorldCorners(c)) return;
    const Rect uv = sprite_->uv();
    // Texture v grows downwards, so the bottom corners take the larger v. Flips leave these
    // untouched, as the corners have already changed sides.
    const float u0 = uv.x, u1 = uv.x + uv.width, vTop = uv.y, vBottom = uv.y + uv.height;
    const Vertex v[4] = {
        {view.worldToPixels.Apply(c[0]), color, {u0, vBottom}},
        {view.worldToPixels.Apply(c[1]), color, {u1, vBottom}},
        {view.worldToPixels.Apply(c[2]), color, {u1, vTop}},
        {view.worldToPixels.Apply(c[3]), color, {u0, vTop}},
    };
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    renderer.DrawTriangles(sprite_->texture.get(), v, kQuad);
}

}  // namespace engine
