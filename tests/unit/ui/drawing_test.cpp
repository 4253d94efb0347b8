/*
 * Draws small canvases through the real render path and checks the pixels and text widths that
 * come out. The fixture makes an in-memory renderer and hands it to the RenderSystem; the pixel
 * test builds elements, steps the runtime once so that they are drawn, and captures the picture.
 * Both tests skip first when there is no renderer, because the canvas pointer is unset then.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/render/render_system.h"
#include "platform/render/sdl_renderer.h"
#include "platform/ui/scroll_rect.h"
#include "ui_fixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

using engine::ui::Image;

// The interface drawn for real: SDL's software renderer in memory, the RenderSystem's fonts and
// its overlay pass, on a half-size screen (two canvas units a pixel).
class DrawingTest : public testing_support::RuntimeTest {
protected:
    DrawingTest() {
        renderer_ = SdlRenderer::CreateHeadless(540, 960);
        if (!renderer_) return;
        rt.AddSubsystem<RenderSystem>(renderer_.get(), std::filesystem::path(VANTOR_SOURCE_DIR) / "assets/Resources");
        ui_ = &CanvasSystem::Of(rt);
    }
    // Takes a point in canvas units with y up and flips it for the picture, whose rows run from
    // the top: the middle {540, 960} is screen (270, 480), so row 960 - 1 - 480 = 479.
    uint32_t PixelAt(const engine::Image& shot, Vec2 canvas) const {
        const Vec2 p = ui_->CanvasToScreen(canvas);
        return shot.at(int(p.x), shot.height - 1 - int(p.y));
    }
    static int Red(uint32_t rgba) { return int(rgba >> 24); }
    static int Green(uint32_t rgba) { return int((rgba >> 16) & 0xFF); }
    static int Blue(uint32_t rgba) { return int((rgba >> 8) & 0xFF); }

    std::unique_ptr<SdlRenderer> renderer_;
    CanvasSystem* ui_ = nullptr;
};

TEST_F(DrawingTest, CanvasesAreDrawnInTheOverlayPassWithClipsAndTexts) {
    if (!renderer_) GTEST_SKIP() << "no SDL renderer here";
    EXPECT_FLOAT_EQ(ui_->canvasHeight(), 1920);
    Element& root = BuildCanvas(rt, "Screen");
    Build(root, "Background").Stretch().Image("", Color::Rgb(0, 0, 160));
    Build(root, "Label").Size(800, 200).Pos(0, 600).Text("Hello", 120, Color::White());

    // The view covers x 240..840 and y 760..1160, while its content reaches from y 360 to 1560.
    // The probe at y 1260 is therefore on the content but past the view, so blue there proves the
    // clipping.
    Element& view = Build(root, "View").Size(600, 400).Image("", Color::Rgb(0, 120, 0)).element();
    auto& scroll = view.AddComponent<ScrollRect>();
    scroll.SetViewport(view);
    Element& content = Build(view, "Content").Size(600, 1200).element();
    scroll.SetContent(content);
    Build(content, "Red").Stretch(0, 0, 0, 0).Image("", Color::Rgb(200, 0, 0));

    rt.Step(1.f / 60);
    const engine::Image shot = renderer_->Capture();
    ASSERT_EQ(shot.width, 540);
    EXPECT_EQ(Red(PixelAt(shot, {540, 960})), 200) << "content inside the view";
    EXPECT_EQ(Blue(PixelAt(shot, {540, 960 + 300})), 160) << "content beyond the clip is not drawn";
    EXPECT_EQ(Red(PixelAt(shot, {540, 960 + 300})), 0);

    // Some pixels of the label are white text over the blue background.
    int whiteish = 0;
    // Two canvas units are one pixel, so the label's box is sampled pixel by pixel. Neither the
    // blue background nor the red content passes both thresholds.
    for (float x = 140; x < 940; x += 2)
        for (float y = 1460; y < 1660; y += 2)
            if (Red(PixelAt(shot, {x, y})) > 200 && Green(PixelAt(shot, {x, y})) > 200) ++whiteish;
    EXPECT_GT(whiteish, 50);
    if (const char* out = std::getenv("VANTOR_UI_SHOT")) renderer_->SaveScreenshot(out);
}

TEST_F(DrawingTest, TextsMeasureWithTheRealFont) {
    if (!renderer_) GTEST_SKIP() << "no SDL renderer here";
    Element& root = BuildCanvas(rt, "Screen");
    Text& wide = Build(root, "W").Size(2000, 200).Text("WWWW", 60).Get<Text>();
    Text& narrow = Build(root, "I").Size(2000, 200).Text("iiii", 60).Get<Text>();
    EXPECT_GT(wide.preferredWidth(), 2 * narrow.preferredWidth()) << "a proportional face, not fixed measures";
    Text& bold = Build(root, "B").Size(2000, 200).Text("<b>WWWW</b>", 60).Get<Text>();
    EXPECT_GT(bold.preferredWidth(), wide.preferredWidth());
}

}  // namespace
