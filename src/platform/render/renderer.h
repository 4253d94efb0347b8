#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/core/math.h"

namespace engine {

// A picture in video memory (or its stand-in for the null renderer).
class Texture {
public:
    virtual ~Texture() = default;
    int width() const { return width_; }
    int height() const { return height_; }

protected:
    Texture(int width, int height) : width_(width), height_(height) {}
    int width_, height_;
};

// One corner of a drawn triangle: position in screen pixels (origin top-left, y down),
// colour multiplied with the texture, and texture coordinates 0..1.
struct Vertex {
    Vec2 position;
    Color color;
    Vec2 uv;
};

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

// The drawing surface: the emulated phone screen, in its own pixels. A window shows it scaled
// and letterboxed; headless runs draw into memory.
class Renderer {
public:
    virtual ~Renderer() = default;

    virtual int width() const = 0;
    virtual int height() const = 0;

    virtual void Clear(Color color) = 0;
    // Triangles with an optional texture (none draws plain colour). Indices may be empty for a
    // plain triangle list.
    virtual void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                               std::span<const int> indices) = 0;
    // Restricts drawing to a rectangle of the screen; nullopt removes the restriction.
    virtual void SetClip(std::optional<PixelRect> clip) = 0;

    // Pictures from PNG or SVG files, and texts; nullptr when they cannot be made.
    virtual std::shared_ptr<Texture> LoadTexture(const std::string& path) = 0;
    // A texture made from straight RGBA pixels (generated pictures: gradients, glows).
    virtual std::shared_ptr<Texture> CreateTexture(int width, int height, std::span<const uint32_t> rgba) = 0;

    // Writes the last drawn frame to a PNG file.
    virtual bool SaveScreenshot(const std::string& path) = 0;
    virtual void Present() = 0;

    // Convenience: an axis-aligned textured or plain quad in screen pixels.
    void DrawQuad(const Texture* texture, const Rect& screenRect, Color color, Rect uv = {0, 0, 1, 1});
};

}  // namespace engine
