#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/render/renderer.h"
#include "platform/ui/geometry.h"

namespace engine::ui {

// A run of triangles that share a texture and a clip: one DrawTriangles call.
struct DrawBatch {
    const Texture* texture = nullptr;
    std::optional<PixelRect> clip;
    int firstVertex = 0, vertexCount = 0;
    int firstIndex = 0, indexCount = 0;  // indices count from the batch's first vertex
};

// The interface's triangles for one frame in screen pixels (y down), merged into as few
// batches as the texture and clip changes allow. Storage is kept between frames.
class DrawList {
public:
    void Clear();
    void SetClip(std::optional<PixelRect> clip) { clip_ = clip; }
    const std::optional<PixelRect>& clip() const { return clip_; }

    // Vertices already in screen pixels; indices relative to `vertices`.
    void Add(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices);
    void AddQuad(const Texture* texture, const Vertex (&corners)[4]);

    void Submit(Renderer& renderer) const;

    std::span<const DrawBatch> batches() const { return batches_; }
    std::span<const Vertex> vertices() const { return vertices_; }
    std::span<const int> indices() const { return indices_; }

private:
    DrawBatch& BatchFor(const Texture* texture);

    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<DrawBatch> batches_;
    std::optional<PixelRect> clip_;
};

// A screen-pixel clip covering a rectangle given in y-down screen pixels.
PixelRect ToPixelRect(const Rect& screenRect);

}  // namespace engine::ui
