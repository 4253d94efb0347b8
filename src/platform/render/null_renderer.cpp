/*
 * Counts drawing calls and hands out textures that have a size but no pixels. While recording,
 * DrawTriangles adds a summary of each draw to frame_. Present moves that list to lastFrame_ and
 * starts an empty one, so draws appear there only once presented.
 */
#include "platform/render/null_renderer.h"

#include <algorithm>

#include "platform/render/image.h"

namespace engine {

namespace {
class NullTexture final : public Texture {
public:
    NullTexture(int w, int h) : Texture(w, h) {}
};
}  // namespace

void NullRenderer::DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                                 std::span<const int> indices) {
    if (vertices.empty()) return;
    ++counters_.drawCalls;
    // Indices decide the count when given: 4 vertices with 6 indices make 2 triangles, as do 6
    // vertices without indices.
    counters_.triangles += int64_t(indices.empty() ? vertices.size() : indices.size()) / 3;
    if (!recording_) return;
    // Holds the bare texture pointer, so a recorded draw does not keep its texture alive.
    Draw draw{texture, int(vertices.size()), {}, vertices[0].color, clip_};
    Vec2 lo = vertices[0].position, hi = lo;
    for (const Vertex& v : vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
    }
    draw.bounds = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    frame_.push_back(draw);
}

std::shared_ptr<Texture> NullRenderer::LoadTexture(const std::string& path) {
    auto image = DecodeImage(path);
    if (!image) return nullptr;
    ++counters_.texturesLoaded;
    return std::make_shared<NullTexture>(image->width, image->height);
}

std::shared_ptr<Texture> NullRenderer::CreateTexture(int w, int h, std::span<const uint32_t>) {
    if (w <= 0 || h <= 0) return nullptr;
    ++counters_.texturesCreated;
    return std::make_shared<NullTexture>(w, h);
}

void NullRenderer::Present() {
    ++counters_.frames;
    lastFrame_ = std::move(frame_);
    // A moved-from vector has no promised content, so it is emptied explicitly before the next
    // frame records into it.
    frame_.clear();
}

}  // namespace engine
