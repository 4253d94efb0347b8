/*
 * Draws with the software SdlRenderer into memory and compares single pixels of the captured
 * frame, so edges, clipping, tint, blending and channel order are checked without a window. One
 * test draws the same scene twice from scratch and compares the saved files byte by byte. The
 * second half checks the arithmetic that fits the emulated screen into a window of another shape,
 * and turns window points back into screen points.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/render/image.h"
#include "platform/render/sdl_renderer.h"
#include "render/render_fixture.h"

using engine::Color;
using engine::Letterbox;
using engine::PackRgba;
using engine::PixelRect;
using engine::Rect;
using engine::SdlRenderer;

namespace {

std::unique_ptr<SdlRenderer> Screen(int w = 40, int h = 30) {
    auto r = SdlRenderer::CreateHeadless(w, h);
    // EXPECT rather than ASSERT, because the ASSERT macros of gtest can only be used in functions
    // that return void.
    EXPECT_TRUE(r);
    return r;
}

// A file that cannot be opened gives an empty string rather than a failure.
std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST(SdlRenderer, QuadsLandOnTheirPixelsWithOriginTopLeft) {
    auto r = Screen();
    r->Clear(Color::Black());
    // Covers x 10 to 17 and y 5 to 8. The right and bottom edges, 18 and 9, lie outside, so quads
    // side by side do not overlap.
    r->DrawQuad(nullptr, Rect{10, 5, 8, 4}, Color{1, 0, 0, 1});
    const engine::Image frame = r->Capture();
    EXPECT_EQ(frame.at(10, 5), PackRgba(255, 0, 0));
    EXPECT_EQ(frame.at(17, 8), PackRgba(255, 0, 0));
    EXPECT_EQ(frame.at(18, 8), PackRgba(0, 0, 0));
    EXPECT_EQ(frame.at(10, 9), PackRgba(0, 0, 0));
    EXPECT_EQ(frame.at(9, 5), PackRgba(0, 0, 0));
}

TEST(SdlRenderer, ClipKeepsDrawingInsideItsRectangle) {
    auto r = Screen();
    r->Clear(Color::Black());
    // The clip is 20 wide, so column 19 is the last one drawn although the quad reaches 39.
    r->SetClip(PixelRect{0, 0, 20, 30});
    r->DrawQuad(nullptr, Rect{0, 0, 40, 30}, Color{0, 1, 0, 1});
    r->SetClip(std::nullopt);
    const engine::Image frame = r->Capture();
    EXPECT_EQ(frame.at(19, 10), PackRgba(0, 255, 0));
    EXPECT_EQ(frame.at(20, 10), PackRgba(0, 0, 0));
}

TEST(SdlRenderer, TexturesAreTintedByVertexColourAndBlendByAlpha) {
    auto r = Screen();
    // A white texture times the vertex colour gives that colour, so the pixel read back is the
    // tint itself.
    const std::vector<uint32_t> pixels(4 * 4, PackRgba(255, 255, 255));
    auto texture = r->CreateTexture(4, 4, pixels);
    ASSERT_TRUE(texture);
    r->Clear(Color::Black());
    r->DrawQuad(texture.get(), Rect{0, 0, 10, 10}, Color{0, 0, 1, 1});
    r->DrawQuad(texture.get(), Rect{20, 0, 10, 10}, Color{1, 1, 1, 0.5f});
    const engine::Image frame = r->Capture();
    EXPECT_EQ(frame.at(5, 5), PackRgba(0, 0, 255));
    const uint32_t half = frame.at(25, 5);
    // The top byte is red: 255 * 0.5 is about 128, with some room for how the blend rounds.
    EXPECT_NEAR(int(half >> 24), 128, 2);  // white at half alpha over black
}

TEST(SdlRenderer, TextureColoursKeepTheirChannels) {
    auto r = Screen();
    // Pixels run row by row from the top: red and green, then blue and yellow.
    const std::vector<uint32_t> pixels = {PackRgba(255, 0, 0), PackRgba(0, 255, 0), PackRgba(0, 0, 255),
                                          PackRgba(255, 255, 0)};
    auto texture = r->CreateTexture(2, 2, pixels);
    r->Clear(Color::Black());
    // Each texture pixel becomes a 10 by 10 block. The samples lie near the corners, away from the
    // middle where filtering could mix neighbours.
    r->DrawQuad(texture.get(), Rect{0, 0, 20, 20}, Color::White());
    const engine::Image frame = r->Capture();
    EXPECT_EQ(frame.at(2, 2), PackRgba(255, 0, 0));
    EXPECT_EQ(frame.at(17, 2), PackRgba(0, 255, 0));
    EXPECT_EQ(frame.at(2, 17), PackRgba(0, 0, 255));
    EXPECT_EQ(frame.at(17, 17), PackRgba(255, 255, 0));
}

TEST(SdlRenderer, RefusesTexturesWithTooFewPixels) {
    auto r = Screen();
    const std::vector<uint32_t> pixels(3);
    EXPECT_EQ(r->CreateTexture(2, 2, pixels), nullptr);
    // A width of 0 needs no pixels at all, so having enough of them does not make a size valid.
    EXPECT_EQ(r->CreateTexture(0, 2, pixels), nullptr);
    EXPECT_EQ(r->LoadTexture("/no/such/picture.png"), nullptr);
}

TEST(SdlRenderer, TexturesOutlivingTheRendererAreHarmless) {
    auto r = Screen();
    const std::vector<uint32_t> pixels(4, PackRgba(1, 2, 3));
    auto texture = r->CreateTexture(2, 2, pixels);
    // SDL frees a renderer's textures together with it, so the texture handle must not free its
    // own a second time.
    r.reset();
    texture.reset();  // must not touch the freed renderer
    SUCCEED();
}

TEST(SdlRenderer, ScreenshotsAreByteIdenticalFromRunToRun) {
    testing_support::TempResources folder;
    const engine::Image picture = testing_support::Disc(16, 7, PackRgba(250, 120, 30));
    // Renderer, fonts and texture are made anew for both files, so nothing cached by the first run
    // can help the second to match.
    auto draw = [&](const std::string& name) {
        auto r = Screen(64, 48);
        engine::FontLibrary fonts(r.get());
        auto texture = r->CreateTexture(picture.width, picture.height, picture.pixels);
        r->Clear(Color::Rgb(20, 30, 40));
        // Fractional edges bring rounding and sampling into the comparison, where whole pixels
        // would hide differences.
        r->DrawQuad(texture.get(), Rect{3.5f, 4.25f, 23, 17}, Color::White());
        const engine::TextRun text = fonts.Render({.size = 14}, "Olá");
        r->DrawQuad(text.texture.get(), Rect{30, 20, float(text.width), float(text.height)}, Color{1, 1, 0, 1});
        r->Present();
        EXPECT_TRUE(r->SaveScreenshot((folder.root() / name).string()));
    };
    draw("a.png");
    draw("b.png");
    const std::string a = Bytes(folder.root() / "a.png"), b = Bytes(folder.root() / "b.png");
    // Two files that could not be read would be equal as well, so the size is checked first.
    EXPECT_GT(a.size(), 100u);
    EXPECT_EQ(a, b);
    auto decoded = engine::DecodeImage(folder.root() / "a.png");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 64);
    EXPECT_EQ(decoded->at(0, 0), PackRgba(20, 30, 40));
}

// One window size with the fit it should give. The expected values stand in the order x, y, width,
// height, scale.
struct LetterboxCase {
    const char* name;
    int windowW, windowH;
    Letterbox expected;
};

class LetterboxFit : public ::testing::TestWithParam<LetterboxCase> {};

TEST_P(LetterboxFit, ScalesToFitAndCentres) {
    const LetterboxCase& c = GetParam();
    // The smaller of the two ratios wins. For 1000 by 960 these are 0.93 and 0.5, so the picture
    // is 540 by 960 and starts at (1000 - 540) / 2 = 230.
    const Letterbox box = engine::FitLetterbox(1080, 1920, c.windowW, c.windowH);
    EXPECT_FLOAT_EQ(box.scale, c.expected.scale);
    EXPECT_FLOAT_EQ(box.x, c.expected.x);
    EXPECT_FLOAT_EQ(box.y, c.expected.y);
    EXPECT_FLOAT_EQ(box.width, c.expected.width);
    EXPECT_FLOAT_EQ(box.height, c.expected.height);
    // The corners of the picture in the window are the corners of the screen.
    const engine::Vec2 topLeft = box.WindowToScreen({box.x, box.y});
    const engine::Vec2 bottomRight = box.WindowToScreen({box.x + box.width, box.y + box.height});
    EXPECT_NEAR(topLeft.x, 0, 1e-3);
    EXPECT_NEAR(topLeft.y, 0, 1e-3);
    // The tolerance is wider than at the top left because float error grows with the size of the
    // numbers.
    EXPECT_NEAR(bottomRight.x, 1080, 1e-2);
    EXPECT_NEAR(bottomRight.y, 1920, 1e-2);
}

// The function at the end names a test after its case. gtest accepts just letters, digits and
// underscores in such names.
INSTANTIATE_TEST_SUITE_P(
    Windows, LetterboxFit,
    ::testing::Values(LetterboxCase{"Exact", 540, 960, {0, 0, 540, 960, 0.5f}},
                      LetterboxCase{"WideBarsLeftAndRight", 1000, 960, {230, 0, 540, 960, 0.5f}},
                      LetterboxCase{"TallBarsTopAndBottom", 540, 1200, {0, 120, 540, 960, 0.5f}},
                      LetterboxCase{"Larger", 2160, 3840, {0, 0, 2160, 3840, 2}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Letterbox, PointsOnTheBarsFallOutsideTheScreen) {
    const Letterbox box = engine::FitLetterbox(1080, 1920, 1000, 960);
    // The picture starts at 230, so 100 maps to (100 - 230) / 0.5 = -260 and 900 to 1340, past the
    // width of 1080.
    EXPECT_LT(box.WindowToScreen({100, 480}).x, 0);
    EXPECT_GT(box.WindowToScreen({900, 480}).x, 1080);
    const engine::Vec2 middle = box.WindowToScreen({500, 480});
    EXPECT_FLOAT_EQ(middle.x, 540);
    EXPECT_FLOAT_EQ(middle.y, 960);
}

TEST(Letterbox, DegenerateSizesGiveNoPicture) {
    // A size of 0 on either side must give an empty fit. With a screen width of 0 the plain ratio
    // would divide by zero.
    EXPECT_EQ(engine::FitLetterbox(1080, 1920, 0, 960).scale, 0);
    EXPECT_EQ(engine::FitLetterbox(0, 1920, 540, 960).width, 0);
}
