/*
 * Turns a sprite's opaque pixels into closed outlines and answers point queries against them.
 * CreateFromSprite gets traced paths from a cache or from TraceOutline, converts them from pixels
 * to local units and passes them to SetPaths, which also stores their bounds. The queries go
 * through the element's world matrix and add or subtract offset on the way, so paths_ and
 * localBounds_ never contain it. The two free functions build on these queries to find what lies
 * under a point and where an element appears on the screen.
 */
#include "platform/scene2d/polygon_collider_2d.h"

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "platform/render/render_system.h"
#include "platform/scene2d/camera.h"
#include "platform/scene2d/drawable.h"
#include "platform/scene2d/sprite_renderer.h"
#include "platform/scene2d/world_transform.h"

namespace engine {

void PolygonCollider2D::Awake() {
    if (!paths_.empty()) return;
    if (auto* picture = element().GetComponent<SpriteRenderer>(); picture && picture->sprite())
        CreateFromSprite(*picture->sprite());
}

// Replaces all paths and recomputes the box around their points. OverlapPoint and InteriorPoint
// rely on that box, so paths_ must not be changed without it.
void PolygonCollider2D::SetPaths(std::vector<Path2D> paths) {
    paths_ = std::move(paths);
    bool first = true;
    Vec2 lo, hi;
    for (const Path2D& path : paths_)
        for (Vec2 p : path) {
            lo = first ? p : Vec2{std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = first ? p : Vec2{std::max(hi.x, p.x), std::max(hi.y, p.y)};
            first = false;
        }
    localBounds_ = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

namespace {
// Traced outlines of resource pictures, per run: a board built again traces nothing.
struct OutlineCache {
    std::map<std::string, std::vector<Path2D>, std::less<>> paths;
};

// The key holds whatever changes the traced result: the file, the part of it and each option.
// Pivot and pixels per unit are left out because cached outlines stay in pixels and get both
// applied afterwards.
std::string OutlineKey(const Sprite& sprite, const OutlineOptions& o) {
    const PixelRect& r = sprite.rect;
    return sprite.path + "|" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
           std::to_string(r.height) + "|" + std::to_string(o.alphaThreshold) + "," + std::to_string(o.tolerance) + "," +
           std::to_string(o.maxPointsPerPath) + "," + std::to_string(o.maxPaths) + "," + std::to_string(o.minArea);
}
}  // namespace

bool PolygonCollider2D::CreateFromSprite(const Sprite& sprite, const OutlineOptions& options) {
    // Pixel corners of the sprite's part of its texture, traced once per picture.
    OutlineCache* cache = nullptr;
    std::string key;
    // Only a sprite known by its path alone is cached. One that carries its own alpha is traced on
    // each call, as the key says nothing about that mask.
    if (!sprite.path.empty() && !sprite.alpha) {
        cache = runtime().TryGet<OutlineCache>();
        if (!cache) cache = &runtime().Provide(std::make_unique<OutlineCache>());
        key = OutlineKey(sprite, options);
    }
    // Points either into the cache or at fresh, which is declared at this level so that it
    // outlives the block that fills it.
    const std::vector<Path2D>* traced = nullptr;
    std::vector<Path2D> fresh;
    if (cache)
        if (auto it = cache->paths.find(key); it != cache->paths.end()) traced = &it->second;
    const PixelRect r = sprite.rect;
    if (!traced) {
        std::shared_ptr<const AlphaMask> alpha = sprite.alpha;
        if (!alpha && !sprite.path.empty())
            if (auto* rs = runtime().TryGet<RenderSystem>()) alpha = rs->LoadAlpha(sprite.path);
        // A failed load leaves no cache entry, so a later call tries again.
        if (!alpha) return false;

        // Only the sprite's part of the texture.
        AlphaMask part;
        part.width = std::clamp(r.width, 0, alpha->width - std::max(0, r.x));
        part.height = std::clamp(r.height, 0, alpha->height - std::max(0, r.y));
        part.alpha.resize(size_t(part.width) * size_t(part.height));
        for (int y = 0; y < part.height; ++y)
            for (int x = 0; x < part.width; ++x)
                part.alpha[size_t(y) * size_t(part.width) + size_t(x)] = alpha->at(r.x + x, r.y + y);
        fresh = TraceOutline(part, options);
        traced = cache ? &(cache->paths[key] = std::move(fresh)) : &fresh;
    }

    // A copy, because the conversion below works in place and the cached outline must stay in
    // pixels for sprites with another pivot or scale.
    std::vector<Path2D> paths = *traced;
    const float ppu = sprite.pixelsPerUnit > 0 ? sprite.pixelsPerUnit : 100;
    const Vec2 pivot{sprite.pivot.x * float(r.width), sprite.pivot.y * float(r.height)};
    // Flips y from down to up and puts the pivot at the origin. For a height of 32, a pivot of 0.5
    // and 100 pixels per unit, the top edge at y = 0 becomes (32 - 0 - 16) / 100 = 0.16.
    for (Path2D& path : paths)
        for (Vec2& p : path) p = Vec2{p.x - pivot.x, float(r.height) - p.y - pivot.y} / ppu;
    SetPaths(std::move(paths));
    return true;
}

// Takes the point into local units instead of moving the paths out to the world. The box test
// comes first because it spares most far-off points the walk over every path.
bool PolygonCollider2D::OverlapPoint(Vec2 worldPoint) const {
    if (paths_.empty()) return false;
    const Vec2 local = WorldMatrix(element()).Inverse().Apply(worldPoint) - offset;
    return localBounds_.Contains(local) && PathsContain(paths_, local);
}

Rect PolygonCollider2D::WorldBounds() const {
    if (paths_.empty()) return {};
    const Affine2 m = WorldMatrix(element());
    const Rect b = localBounds_;
    // Under rotation a different corner can become the extreme one, so all four are mapped. The
    // result encloses the paths but can be looser than their own extent: a unit box turned by 45
    // degrees gives a width of about 1.41.
    const Vec2 corners[4] = {m.Apply(b.min() + offset), m.Apply(Vec2{b.x + b.width, b.y} + offset),
                             m.Apply(b.max() + offset), m.Apply(Vec2{b.x, b.y + b.height} + offset)};
    Vec2 lo = corners[0], hi = corners[0];
    for (Vec2 p : corners) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

std::optional<Vec2> PolygonCollider2D::InteriorPoint() const {
    if (paths_.empty()) return std::nullopt;
    const Affine2 m = WorldMatrix(element());
    const Rect b = localBounds_;
    if (PathsContain(paths_, b.center())) return m.Apply(b.center() + offset);
    // Samples 23 by 23 points, leaving out the box's edges; a width of 2.4 puts them 0.1 apart. A
    // shape thinner than the gaps can slip through, and the result is then empty.
    constexpr int kSteps = 24;
    for (int j = 1; j < kSteps; ++j)
        for (int i = 1; i < kSteps; ++i) {
            const Vec2 p{b.x + b.width * float(i) / kSteps, b.y + b.height * float(j) / kSteps};
            if (PathsContain(paths_, p)) return m.Apply(p + offset);
        }
    return std::nullopt;
}

size_t PolygonCollider2D::pointCount() const {
    size_t n = 0;
    for (const Path2D& path : paths_) n += path.size();
    return n;
}

PolygonCollider2D* TopmostColliderAt(Runtime& runtime, Vec2 worldPoint, uint32_t layerMask) {
    std::vector<PolygonCollider2D*> colliders;
    // The persistent scene comes second, so its colliders win a tie against the active scene's.
    for (Scene* scene : {&runtime.activeScene(), &runtime.persistentScene()})
        for (const auto& root : scene->roots()) root->GetComponentsInChildren(colliders);

    PolygonCollider2D* best = nullptr;
    std::tuple<int, int, float> bestKey{};
    for (PolygonCollider2D* c : colliders) {
        const int layer = c->element().layer();
        // The range test must precede the shift, since shifting a 32-bit value by a negative count
        // or by 32 and more is undefined.
        if (!c->IsActiveAndEnabled() || layer < 0 || layer >= 32 || !((layerMask >> layer) & 1u)) continue;
        if (!c->OverlapPoint(worldPoint)) continue;
        const auto* drawn = c->element().GetComponent<Drawable2D>();
        // Tuples compare from left to right and the greatest wins. Negating z makes the smaller
        // one win: 1 becomes -1 and loses to -2, which becomes 2. A collider without a drawable
        // gets the lowest layer and order.
        const std::tuple<int, int, float> key{drawn ? drawn->sortingLayer : INT_MIN, drawn ? drawn->sortingOrder : INT_MIN,
                                              -c->element().WorldPosition().z};
        if (!best || key >= bestKey) best = c, bestKey = key;  // equal: the later one lies on top
    }
    return best;
}

std::optional<Vec2> ScreenPointOf2D(Runtime& runtime, const Element& element) {
    std::optional<Vec2> world;
    if (const auto* collider = element.GetComponent<PolygonCollider2D>()) world = collider->InteriorPoint();
    // SpriteRenderer::WorldBounds returns a rectangle on both its paths, so its result is
    // dereferenced without a test.
    if (!world)
        if (const auto* picture = element.GetComponent<SpriteRenderer>(); picture && picture->sprite())
            world = picture->WorldBounds()->center();
    if (!world) world = element.WorldPosition().xy();
    const auto* rs = runtime.TryGet<RenderSystem>();
    if (!rs) return std::nullopt;
    const std::vector<Camera*> cameras = rs->cameras();
    // Walks backwards so that the camera drawn last, whose picture lies on top, is asked first.
    for (auto it = cameras.rbegin(); it != cameras.rend(); ++it) {
        const Camera& camera = **it;
        if (!camera.IsActiveAndEnabled() || !camera.Sees(element)) continue;
        const Vec3 screen = camera.WorldToScreenPoint({world->x, world->y, element.WorldPosition().z});
        if (camera.pixelRect().Contains(screen.xy())) return screen.xy();
    }
    return std::nullopt;
}

}  // namespace engine
