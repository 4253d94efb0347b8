#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/build.h"
#include "platform/ui/canvas.h"
#include "support/runtime_fixture.h"

namespace ui_testing {

class FakeTexture : public engine::Texture {
public:
    FakeTexture(int w, int h) : Texture(w, h) {}
};

// Keeps every draw call with the clip in force, so tests can see what went where.
class RecordingRenderer : public engine::Renderer {
public:
    struct Call {
        const engine::Texture* texture;
        std::optional<engine::PixelRect> clip;
        std::vector<engine::Vertex> vertices;
        std::vector<int> indices;
    };
    RecordingRenderer(int w, int h) : w_(w), h_(h) {}

    int width() const override { return w_; }
    int height() const override { return h_; }
    void Clear(engine::Color) override { calls.clear(); }
    void DrawTriangles(const engine::Texture* texture, std::span<const engine::Vertex> vertices,
                       std::span<const int> indices) override {
        calls.push_back({texture, clip_, {vertices.begin(), vertices.end()}, {indices.begin(), indices.end()}});
    }
    void SetClip(std::optional<engine::PixelRect> clip) override { clip_ = clip; }
    std::shared_ptr<engine::Texture> LoadTexture(const std::string& path) override {
        auto it = files.find(path);
        return it == files.end() ? nullptr : std::make_shared<FakeTexture>(it->second.x, it->second.y);
    }
    std::shared_ptr<engine::Texture> CreateTexture(int w, int h, std::span<const uint32_t>) override {
        return std::make_shared<FakeTexture>(w, h);
    }
    bool SaveScreenshot(const std::string&) override { return false; }
    void Present() override {}

    std::vector<Call> calls;
    std::map<std::string, engine::Vec2> files;  // path -> picture size

private:
    int w_, h_;
    std::optional<engine::PixelRect> clip_;
};

// A runtime with the interface installed on a 1080 x 1920 screen: one canvas unit a pixel.
class UiTest : public testing_support::RuntimeTest {
protected:
    UiTest() : ui(engine::ui::CanvasSystem::Of(rt)), input(rt.Get<engine::Input>()) { ui.SetScreen(1080, 1920); }

    engine::ui::Builder Canvas(const std::string& name, int order = 0) {
        return engine::ui::BuildCanvas(rt, name, order);
    }
    // Canvas units to the screen pixels a finger would touch.
    engine::Vec2 Px(engine::Vec2 canvas) const { return ui.CanvasToScreen(canvas); }
    // A whole tap at a canvas point: press in one frame, release in the next.
    void Tap(engine::Vec2 canvas) {
        input.InjectTap(Px(canvas));
        Frames(2);
    }
    void Drag(engine::Vec2 from, engine::Vec2 to, int steps) {
        input.InjectPointerDown(Px(from));
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            input.InjectPointerMove(Px(engine::Lerp(from, to, float(i) / float(steps))));
            Frames(1);
        }
        input.InjectPointerUp(Px(to));
        Frames(1);
    }

    engine::ui::CanvasSystem& ui;
    engine::Input& input;
};

}  // namespace ui_testing
