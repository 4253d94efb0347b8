#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/image.h"
#include "platform/render/null_renderer.h"
#include "platform/render/render_system.h"
#include "platform/render/sdl_renderer.h"
#include "support/runtime_fixture.h"

namespace testing_support {

// A resource folder of its own for every test, removed afterwards.
class TempResources {
public:
    TempResources() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "resources";
        for (char& c : name)
            if (c == '/') c = '_';
        root_ = std::filesystem::temp_directory_path() / ("vantor-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    ~TempResources() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    const std::filesystem::path& root() const { return root_; }
    // Writes a PNG at a resource path such as "Objects/apple.png".
    void Write(const std::string& relative, const engine::Image& image) const {
        ASSERT_TRUE(engine::WritePng(root_ / relative, image));
    }

private:
    std::filesystem::path root_;
};

// A square of one colour, or a disc of it on clear pixels.
inline engine::Image Square(int size, uint32_t rgba) { return engine::Image(size, size, rgba); }
inline engine::Image Disc(int size, float radius, uint32_t rgba) {
    engine::Image image(size, size, 0);
    const float c = float(size) / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = float(x) + 0.5f - c, dy = float(y) + 0.5f - c;
            if (dx * dx + dy * dy <= radius * radius) image.at(x, y) = rgba;
        }
    return image;
}

// A runtime whose RenderSystem draws into a NullRenderer that keeps its draws.
class NullRenderTest : public RuntimeTest {
protected:
    explicit NullRenderTest(int width = 1080, int height = 1920) : renderer(width, height) {
        renderer.SetRecording(true);
        rs = &rt.AddSubsystem<engine::RenderSystem>(&renderer, resources.root());
    }
    TempResources resources;
    engine::NullRenderer renderer;
    engine::RenderSystem* rs;
};

// A runtime whose RenderSystem draws real pixels with the software renderer.
class SoftwareRenderTest : public RuntimeTest {
protected:
    explicit SoftwareRenderTest(int width = 120, int height = 200)
        : renderer(engine::SdlRenderer::CreateHeadless(width, height)) {
        rs = &rt.AddSubsystem<engine::RenderSystem>(renderer.get(), resources.root());
    }
    // The pixel drawn at (x, y), origin top-left.
    uint32_t PixelAt(int x, int y) { return renderer->Capture().at(x, y); }

    TempResources resources;
    std::unique_ptr<engine::SdlRenderer> renderer;
    engine::RenderSystem* rs;
};

}  // namespace testing_support
