#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/renderer.h"

namespace engine {

// A Renderer that draws no pixels: for tests and headless runs that need none. It counts what
// it is asked to do and can keep the draws of the last frame for tests to look at.
class NullRenderer final : public Renderer {
public:
    struct Draw {
        const Texture* texture = nullptr;
        int vertexCount = 0;
        Rect bounds;  // of the vertices, screen pixels (origin top-left, y down)
        Color color;  // of the first vertex
        std::optional<PixelRect> clip;
    };
    struct Counters {
        int64_t frames = 0, clears = 0, drawCalls = 0, triangles = 0;
        int64_t texturesCreated = 0, texturesLoaded = 0;
    };

    explicit NullRenderer(int width = 1080, int height = 1920) : width_(width), height_(height) {}

    int width() const override { return width_; }
    int height() const override { return height_; }
    void Clear(Color) override { ++counters_.clears; }
    void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices) override;
    void SetClip(std::optional<PixelRect> clip) override { clip_ = clip; }
    // Reads the file to know the picture's size; keeps no pixels.
    std::shared_ptr<Texture> LoadTexture(const std::string& path) override;
    std::shared_ptr<Texture> CreateTexture(int width, int height, std::span<const uint32_t> rgba) override;
    bool SaveScreenshot(const std::string&) override { return false; }
    void Present() override;

    const Counters& counters() const { return counters_; }
    // Keeps every draw from now on; lastFrame() has those of the last presented frame.
    void SetRecording(bool record) { recording_ = record; }
    const std::vector<Draw>& lastFrame() const { return lastFrame_; }
    const std::vector<Draw>& currentFrame() const { return frame_; }
    const std::optional<PixelRect>& clip() const { return clip_; }

private:
    int width_, height_;
    Counters counters_;
    std::optional<PixelRect> clip_;
    bool recording_ = false;
    std::vector<Draw> frame_, lastFrame_;
};

}  // namespace engine
