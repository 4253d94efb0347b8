/*
 * Hands an axis-aligned quad to DrawTriangles as two triangles over four corners, clockwise from
 * the top left; a negative uv width or height mirrors the picture.
 */
#include "platform/render/renderer.h"

namespace engine {

void Renderer::DrawQuad(const Texture* texture, const Rect& r, Color color, Rect uv) {
    const Vertex v[4] = {
        {{r.x, r.y}, color, {uv.x, uv.y}},
        {{r.x + r.width, r.y}, color, {uv.x + uv.width, uv.y}},
        {{r.x + r.width, r.y + r.height}, color, {uv.x + uv.width, uv.y + uv.height}},
        {{r.x, r.y + r.height}, color, {uv.x, uv.y + uv.height}},
    };
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    DrawTriangles(texture, v, indices);
}

}  // namespace engine
