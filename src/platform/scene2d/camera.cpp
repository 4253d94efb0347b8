/*
 * Maps between world, viewport and screen coordinates and draws one camera's share of the scene.
 * The conversions all derive from two rectangles, the view in world units and the viewport in
 * screen pixels, so they stay consistent with each other. Screen points have y up while the
 * renderer has y down, and the flip happens only in the clip rectangle and the renderer matrix.
 * Rendering paints the background, drops what is hidden or out of view, sorts the rest and draws
 * it under the clip.
 */
#include "platform/scene2d/camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/render_system.h"
#include "platform/scene2d/drawable.h"

namespace engine {

namespace {
// Touching edges count as overlapping, so something exactly on the view's border is still drawn.
bool Overlaps(const Rect& a, const Rect& b) {
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}
}  // namespace

void Camera::OnEnable() {
    if (auto* rs = runtime().TryGet<RenderSystem>()) rs->Add(*this);
}

void Camera::OnDisable() {
    if (auto* rs = runtime().TryGet<RenderSystem>()) rs->Remove(*this);
}

Vec2 Camera::ScreenSize() const {
    if (auto* rs = runtime().TryGet<RenderSystem>()) return {float(rs->screen().width), float(rs->screen().height)};
    // Without a RenderSystem the conversions still work, against this assumed size.
    return {1080, 1920};
}

Rect Camera::pixelRect() const {
    const Vec2 s = ScreenSize();
    return {rect.x * s.x, rect.y * s.y, rect.width * s.x, rect.height * s.y};
}

PixelRect Camera::ClipRect() const {
    const Vec2 s = ScreenSize();
    const Rect p = pixelRect();
    // Each edge is rounded by itself, so adjoining viewports meet without a gap. For the lower
    // half of a 1080x1920 screen, p is {0, 0, 1080, 960}; flipping y gives top 1920 - 960 = 960
    // and bottom 1920, hence {0, 960, 1080, 960}.
    const int left = std::clamp(int(std::lround(p.x)), 0, int(s.x));
    const int right = std::clamp(int(std::lround(p.x + p.width)), 0, int(s.x));
    const int top = std::clamp(int(std::lround(s.y - (p.y + p.height))), 0, int(s.y));
    const int bottom = std::clamp(int(std::lround(s.y - p.y)), 0, int(s.y));
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

float Camera::aspect() const {
    const Rect p = pixelRect();
    return p.height > 0 ? p.width / p.height : 1.f;
}

Rect Camera::ViewRect() const {
    const Vec2 c = element().WorldPosition().xy();
    // The height is fixed by orthographicSize and the width follows the viewport: size 5 at
    // 1080x1920 has aspect 0.5625 and shows 5.625 by 10 units.
    const float halfH = orthographicSize, halfW = orthographicSize * aspect();
    return {c.x - halfW, c.y - halfH, 2 * halfW, 2 * halfH};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Rect view = ViewRect();
    const float camZ = element().WorldPosition().z;
    // An empty view gives 0 instead of dividing by zero.
    return {view.width != 0 ? (world.x - view.x) / view.width : 0, view.height != 0 ? (world.y - view.y) / view.height : 0,
            world.z - camZ};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
    const Rect view = ViewRect();
    return {view.x + v.x * view.width, view.y + v.y * view.height, element().WorldPosition().z + v.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
    const Rect p = pixelRect();
    return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
    const Rect p = pixelRect();
    return {p.width != 0 ? (s.x - p.x) / p.width : 0, p.height != 0 ? (s.y - p.y) / p.height : 0, s.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Affine2 Camera::WorldToRendererPixels() const {
    const Rect view = ViewRect();
    const Rect p = pixelRect();
    const float screenH = ScreenSize().y;
    const float sx = view.width != 0 ? p.width / view.width : 0;
    // Size 5 at the world origin on 1080x1920 gives 1920 / 10 = 192 pixels per unit, so world (1,
    // 1) lands at x = 540 + 192 = 732 and y = 960 - 192 = 768.
    const float sy = view.height != 0 ? p.height / view.height : 0;
    // x: p.x + (wx - view.x) * sx; y (down): screenH - (p.y + (wy - view.y) * sy).
    return {sx, 0, 0, -sy, p.x - view.x * sx, screenH - p.y + view.y * sy};
}

bool Camera::Sees(const Element& e) const {
    const int layer = e.layer();
    // The range check comes before the shift, since shifting a 32-bit mask by 32 or more is
    // undefined; elements on other layers are not seen.
    return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1u);
}

int Camera::Render(Renderer& renderer, std::span<Drawable2D* const> drawables) const {
    const PixelRect clip = ClipRect();
    if (clip.width <= 0 || clip.height <= 0) return 0;
    if (clearFlags == CameraClear::SolidColor) {
        const Color background = backgroundColor.WithAlpha(1);
        const Vec2 s = ScreenSize();
        // Clear fills the whole screen, so it is used only when the viewport covers it; a smaller
        // viewport is filled with a quad to spare what other cameras drew.
        if (clip == PixelRect{0, 0, int(s.x), int(s.y)}) {
            renderer.Clear(background);
        } else {
            renderer.SetClip(std::nullopt);
            renderer.DrawQuad(nullptr, {float(clip.x), float(clip.y), float(clip.width), float(clip.height)}, background);
        }
    }

    const View2D view{WorldToRendererPixels(), ViewRect(), this};
    struct Item {
        Drawable2D* drawable;
        float z;
    };
    std::vector<Item> items;
    items.reserve(drawables.size());
    for (Drawable2D* d : drawables) {
        if (!d->IsActiveAndEnabled() || !d->DrawnByCameras() || !Sees(d->element())) continue;
        // Drawables without bounds skip this test and are kept.
        if (auto bounds = d->WorldBounds(); bounds && !Overlaps(*bounds, view.world)) continue;
        items.push_back({d, d->element().WorldPosition().z});
    }
    // The sequence decides full ties, because std::sort may put equal items in any order and
    // overlapping pictures could then swap.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.drawable->sortingLayer != b.drawable->sortingLayer) return a.drawable->sortingLayer < b.drawable->sortingLayer;
        if (a.drawable->sortingOrder != b.drawable->sortingOrder) return a.drawable->sortingOrder < b.drawable->sortingOrder;
        if (a.z != b.z) return a.z > b.z;
        return a.drawable->sequence_ < b.drawable->sequence_;
    });

    renderer.SetClip(clip);
    for (const Item& item : items) item.drawable->Draw(renderer, view);
    // Leaves the renderer unrestricted for whoever draws next.
    renderer.SetClip(std::nullopt);
    return int(items.size());
}

}  // namespace engine
