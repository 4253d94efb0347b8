/*
 * Turns a sprite, a colour and the fill settings into quads or triangles for a DrawContext.
 * Populate chooses the path by type: one quad for the whole picture, nine cells for a sliced one,
 * or the vertex and index lists of FillGeometry for a partial fill. Simple and filled pictures
 * first go through AspectRect, while sliced ones take the full rectangle. Without a sprite the
 * same paths draw plain colour.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {
// Interface units per sprite pixel: a sprite of 100 pixels per unit is drawn one unit a pixel.
float UnitsPerPixel(const Sprite& s) { return 100.f / (s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 100.f); }
}  // namespace

void Image::SetSprite(const std::string& path) { sprite = CanvasSystem::Of(runtime()).LoadSprite(path); }

void Image::SetTexture(std::shared_ptr<Texture> texture) { sprite = MakeSprite(std::move(texture)); }

Vec2 Image::NativeSize() const {
    if (!sprite) return {};
    return Vec2{float(sprite->rect.width), float(sprite->rect.height)} * UnitsPerPixel(*sprite);
}

void Image::SetNativeSize() {
    // Without a sprite the rectangle keeps its size instead of collapsing to the zero that
    // NativeSize gives.
    if (sprite) element().rect().SetSize(NativeSize());
}

Vec2 Image::PreferredSize(float) {
    if (!sprite) return {0, 0};
    return NativeSize();
}

Rect Image::AspectRect(const Rect& r) const {
    // Also guards the divisions below: a sprite or box without height is returned unchanged.
    if (!preserveAspect || !sprite || sprite->rect.width <= 0 || sprite->rect.height <= 0 || r.height <= 0) return r;
    const float aspect = float(sprite->rect.width) / float(sprite->rect.height);
    // The box is wider than the picture, so height decides: a 200x100 sprite in a 300x100 box has
    // aspect 2 against 3, gets width 200 and moves 50 to the right.
    if (r.width / r.height > aspect) {
        const float w = r.height * aspect;
        return {r.x + (r.width - w) / 2, r.y, w, r.height};
    }
    // Otherwise width decides: the same sprite in a 100x100 box becomes 50 high and moves up by
    // 25.
    const float h = r.width / aspect;
    return {r.x, r.y + (r.height - h) / 2, r.width, h};
}

// Clears both lists before anything else, so callers may pass used ones, and leaves them empty
// when there is nothing to show. It doesn't clamp an amount above 1 for straight fills;
// SetFillAmount keeps the member within 0..1.
void Image::FillGeometry(const Rect& r, Rect uv, FillMethod method, int origin, bool clockwise, float amount, Color color,
                         std::vector<Vertex>& vertices, std::vector<int>& indices) {
    vertices.clear();
    indices.clear();
    if (amount <= 0 || r.width <= 0 || r.height <= 0) return;
    // A point in the rectangle as 0..1 from its bottom-left, with its texture coordinate.
    auto at = [&](float fx, float fy) {
        // fy grows upward but v grows downward, hence 1 - fy: the bottom edge takes uv.y +
        // uv.height.
        return Vertex{{r.x + r.width * fx, r.y + r.height * fy}, color, {uv.x + uv.width * fx, uv.y + uv.height * (1 - fy)}};
    };
    auto quad = [&](float x0, float y0, float x1, float y1) {
        vertices = {at(x0, y1), at(x1, y1), at(x1, y0), at(x0, y0)};
        indices = {0, 1, 2, 0, 2, 3};
    };
    switch (method) {
        case FillMethod::Horizontal:
            // An amount of 0.25 covers x from 0 to 0.25, or from 0.75 to 1 when it starts at the
            // right.
            origin == kOriginRight ? quad(1 - amount, 0, 1, 1) : quad(0, 0, amount, 1);
            return;
        case FillMethod::Vertical:
            origin == kOriginTop ? quad(0, 1 - amount, 1, 1) : quad(0, 0, 1, amount);
            return;
        case FillMethod::Radial360: {
            if (amount >= 1) {
                quad(0, 0, 1, 1);
                return;
            }
            // A fan from the centre along the rectangle's edge, angles taken in the rectangle's
            // own 0..1 square so a half fill is half the picture whatever its shape.
            constexpr float kPi = 3.14159265358979f;
            // Angles run counter-clockwise from the right, so top is a quarter turn; any origin
            // not named here counts as bottom.
            const float start = (origin == kRadialRight ? 0.f : origin == kRadialTop ? 0.5f : origin == kRadialLeft ? 1.f : 1.5f) * kPi;
            const float sweep = amount * 2 * kPi * (clockwise ? -1.f : 1.f);
            auto edge = [&](float angle) {
                const float c = std::cos(angle), s = std::sin(angle);
                // Stretches the direction until its larger component is 1, which lands on the
                // square's edge: at 45 degrees both are about 0.707, k is about 1.414 and the
                // point is the corner (1, 1).
                const float k = 1 / std::max(std::fabs(c), std::fabs(s));
                return at(0.5f + 0.5f * c * k, 0.5f + 0.5f * s * k);
            };
            vertices.push_back(at(0.5f, 0.5f));
            vertices.push_back(edge(start));
            // Corners lie at odd multiples of 45 degrees.
            const float step = kPi / 2;
            // The nearest corner at or past the start in the direction of travel: clockwise from
            // the top, 90 degrees gives 45.
            const float first = clockwise ? std::floor((start - kPi / 4) / step) * step + kPi / 4
                                          : std::ceil((start - kPi / 4) / step) * step + kPi / 4;
            for (float corner = first;; corner += clockwise ? -step : step) {
                // Both differences carry the sign of the direction, so the ratio grows in either
                // one. For a clockwise quarter from the top, corner 45 gives 0.5 and is added, and
                // corner -45 gives 1.5 and ends the loop. A corner on the start itself is skipped,
                // since that point is already in the list.
                const float along = (corner - start) / sweep;  // 0..1 of the way
                if (along >= 1) break;
                if (along > 1e-5f) vertices.push_back(edge(corner));
            }
            vertices.push_back(edge(start + sweep));
            // Each triangle joins the centre to two neighbouring edge points; the quarter above
            // has four vertices and two triangles.
            for (int i = 1; i + 1 < static_cast<int>(vertices.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
            return;
        }
    }
}

void Image::Sliced(DrawContext& context, const Rect& r, Color shade) const {
    const Sprite& s = *sprite;
    const float k = UnitsPerPixel(s) / (pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1);
    float left = s.border[0] * k, bottom = s.border[1] * k, right = s.border[2] * k, top = s.border[3] * k;
    // Borders larger than the rectangle shrink together.
    if (left + right > r.width && left + right > 0) {
        // Borders of 60 and 40 in a width of 50 get f = 0.5 and become 30 and 20, leaving the
        // middle column no width.
        const float f = r.width / (left + right);
        left *= f;
        right *= f;
    }
    if (bottom + top > r.height && bottom + top > 0) {
        const float f = r.height / (bottom + top);
        bottom *= f;
        top *= f;
    }
    const Rect uv = s.uv();
    const float tw = float(s.rect.width), th = float(s.rect.height);
    const float xs[4] = {r.x, r.x + left, r.x + r.width - right, r.x + r.width};
    const float ys[4] = {r.y, r.y + bottom, r.y + r.height - top, r.y + r.height};
    // Texture cuts use the sprite's own border pixels, not the scaled sizes, so shrunken borders
    // still show their whole part of the picture.
    const float us[4] = {uv.x, uv.x + uv.width * s.border[0] / tw, uv.x + uv.width * (1 - s.border[2] / tw), uv.x + uv.width};
    // v runs from the top of the picture.
    const float vs[4] = {uv.y + uv.height, uv.y + uv.height * (1 - s.border[1] / th), uv.y + uv.height * s.border[3] / th, uv.y};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !fillCenter) continue;
            const Rect cell{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            // Rows go upward while vs falls, so the upper entry is the smaller v and the height
            // stays positive.
            context.Quad(s.texture.get(), cell, shade, {us[col], vs[row + 1], us[col + 1] - us[col], vs[row] - vs[row + 1]});
        }
}

void Image::Populate(DrawContext& context, const Rect& rect) {
    const Color c = FinalColor(context.alpha());
    if (c.a <= 0) return;
    const Texture* texture = sprite ? sprite->texture.get() : nullptr;
    const Rect uv = sprite ? sprite->uv() : Rect{0, 0, 1, 1};
    switch (type) {
        case Type::Simple:
            context.Quad(texture, AspectRect(rect), c, uv);
            return;
        case Type::Sliced:
            // Sliced reads the sprite without checking it, so a missing one must be caught here.
            if (sprite && sprite->texture) {
                Sliced(context, rect, c);
            } else {
                context.Quad(texture, rect, c, uv);
            }
            return;
        case Type::Filled: {
            // Kept between calls to reuse their memory, one pair for each thread; FillGeometry
            // empties them before filling.
            static thread_local std::vector<Vertex> vertices;
            static thread_local std::vector<int> indices;
            FillGeometry(AspectRect(rect), uv, fillMethod, fillOrigin, fillClockwise, fillAmount_, c, vertices, indices);
            context.Triangles(texture, vertices, indices);
            return;
        }
    }
}

}  // namespace engine::ui
