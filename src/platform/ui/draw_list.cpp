/*
 * Gathers triangles into shared vertex and index arrays, split into batches that each become one
 * draw call. The clip must be set before adding, because a batch copies it when opened. Submitting
 * replays the batches in insertion order and leaves the list intact until it is cleared.
 */
#include "platform/ui/draw_list.h"

#include <cmath>

namespace engine::ui {

void DrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    clip_.reset();
}

DrawBatch& DrawList::BatchFor(const Texture* texture) {
    // Only the last batch can be extended, which preserves drawing order: textures A, B, A make
    // three batches.
    if (batches_.empty() || batches_.back().texture != texture || batches_.back().clip != clip_) {
        DrawBatch& b = batches_.emplace_back();
        b.texture = texture;
        b.clip = clip_;
        b.firstVertex = static_cast<int>(vertices_.size());
        b.firstIndex = static_cast<int>(indices_.size());
    }
    return batches_.back();
}

void DrawList::Add(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices) {
    if (vertices.empty()) return;
    if (clip_ && (clip_->width <= 0 || clip_->height <= 0)) return;  // clipped away entirely
    DrawBatch& b = BatchFor(texture);
    // Taken before vertexCount grows: a second quad in the same batch gets base 4, so its indices
    // become 4 5 6 4 6 7.
    const int base = b.vertexCount;
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    if (indices.empty()) {
        for (int i = 0; i < static_cast<int>(vertices.size()); ++i) indices_.push_back(base + i);
        b.indexCount += static_cast<int>(vertices.size());
    } else {
        for (int i : indices) indices_.push_back(base + i);
        b.indexCount += static_cast<int>(indices.size());
    }
    b.vertexCount += static_cast<int>(vertices.size());
}

void DrawList::AddQuad(const Texture* texture, const Vertex (&corners)[4]) {
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    Add(texture, corners, kQuad);
}

void DrawList::Submit(Renderer& renderer) const {
    // Starts as no clip, so the renderer must arrive unclipped; the reset at the end leaves it
    // that way.
    std::optional<PixelRect> current;
    for (const DrawBatch& b : batches_) {
        if (b.clip != current) {
            renderer.SetClip(b.clip);
            current = b.clip;
        }
        renderer.DrawTriangles(b.texture, std::span(vertices_).subspan(b.firstVertex, b.vertexCount),
                               std::span(indices_).subspan(b.firstIndex, b.indexCount));
    }
    if (current) renderer.SetClip(std::nullopt);
}

// Rounds outward to keep partly covered pixels: x 1.5 with width 2 spans 1 to 4, giving width 3.
PixelRect ToPixelRect(const Rect& r) {
    const int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    const int x1 = static_cast<int>(std::ceil(r.x + r.width)), y1 = static_cast<int>(std::ceil(r.y + r.height));
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine::ui
