#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/math.h"

namespace engine {

// One pixel as the Renderer's CreateTexture takes it: 0xRRGGBBAA, straight (not premultiplied).
constexpr uint32_t PackRgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return (uint32_t{r} << 24) | (uint32_t{g} << 16) | (uint32_t{b} << 8) | a;
}
constexpr uint8_t AlphaOfRgba(uint32_t rgba) { return static_cast<uint8_t>(rgba & 0xFF); }
uint32_t PackRgba(Color color);

// Pixels in memory, rows top to bottom.
struct Image {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // PackRgba layout

    Image() = default;
    Image(int w, int h, uint32_t fill = 0) : width(w), height(h), pixels(size_t(w) * size_t(h), fill) {}
    uint32_t& at(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    bool empty() const { return width <= 0 || height <= 0; }
};

// The alpha of a picture, kept on the CPU for outlines and hit tests. Rows top to bottom.
struct AlphaMask {
    int width = 0, height = 0;
    std::vector<uint8_t> alpha;

    static AlphaMask Of(const Image& image);
    uint8_t at(int x, int y) const { return alpha[size_t(y) * size_t(width) + size_t(x)]; }
};

// PNG, SVG (rasterised at its own size), JPEG and the other formats SDL_image reads; nullopt
// when the file is missing or unreadable. Nothing is logged: callers decide how bad that is.
std::optional<Image> DecodeImage(const std::filesystem::path& file);
// Writes a PNG; false (and an error logged) on failure.
bool WritePng(const std::filesystem::path& file, const Image& image);

}  // namespace engine
