// Golden pictures of the showcase at two screen shapes, drawn by the software renderer.
// VANTOR_UPDATE_GOLDEN=1 rewrites them on purpose.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/host/game_host.h"
#include "platform/render/display.h"
#include "platform/render/image.h"
#include "platform/render/sdl_renderer.h"
#include "scenes/scenes.h"
#include "unit/files/temp_folder.h"

namespace {

// A screen size and the file under tests/golden to compare with; the name stays empty where no
// golden picture is read.
struct Shape {
    int width, height;
    const char* golden;
};

// Share of pixels that differ by more than a little in any channel.
double DifferingShare(const engine::Image& a, const engine::Image& b) {
    // A size mismatch counts as wholly different, which also keeps the loop below inside both
    // pixel arrays.
    if (a.width != b.width || a.height != b.height) return 1;
    size_t differing = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        const uint32_t p = a.pixels[i], q = b.pixels[i];
        for (int shift = 0; shift < 32; shift += 8) {
            const int d = int((p >> shift) & 0xff) - int((q >> shift) & 0xff);
            // A channel may be off by 8 either way: 100 against 108 passes, 100 against 109
            // counts. The break counts a pixel once even when several channels differ.
            if (d > 8 || d < -8) {
                ++differing;
                break;
            }
        }
    }
    return double(differing) / double(a.pixels.size());
}

// Seed, screen size and number of frames are fixed so that the picture can be repeated. It is
// captured while the host that owns the renderer is still alive.
engine::Image DrawShowcase(const Shape& shape, const std::filesystem::path& data) {
    engine::GameHost host({.headless = true, .dataDir = data, .seed = 11, .screenWidth = shape.width,
                           .screenHeight = shape.height, .echoLog = false, .openAudioDevice = false});
    engine::Runtime& rt = host.runtime();
    scenes::RegisterAll(rt);
    rt.LoadScene("Showcase");
    rt.RunFrames(61);
    host.DrawFrame();
    return rt.Get<engine::Display>().sdlRenderer()->Capture();
}

// Gives suffixes such as 1080x1920; GoogleTest allows letters, digits and underscores in them.
std::string ShapeName(const ::testing::TestParamInfo<Shape>& shape) {
    return std::to_string(shape.param.width) + "x" + std::to_string(shape.param.height);
}

class ShowcaseGolden : public ::testing::TestWithParam<Shape> {};

TEST_P(ShowcaseGolden, MatchesItsGoldenPicture) {
    const Shape shape = GetParam();
    engine::test::TempFolder temp;
    const engine::Image frame = DrawShowcase(shape, temp.Path());
    const auto golden = std::filesystem::path(VANTOR_SOURCE_DIR) / "tests/golden" / shape.golden;
    // The variable counts as set whatever its value, even 0. The skip keeps a rewriting run from
    // passing as a comparison.
    if (std::getenv("VANTOR_UPDATE_GOLDEN")) {
        ASSERT_TRUE(engine::WritePng(golden, frame));
        GTEST_SKIP() << "rewrote " << golden;
    }
    auto expected = engine::DecodeImage(golden);
    ASSERT_TRUE(expected) << "no golden picture " << golden << " (VANTOR_UPDATE_GOLDEN=1 makes it)";
    const double share = DifferingShare(frame, *expected);
    const auto actual = std::filesystem::temp_directory_path() / (std::string("actual_") + shape.golden);
    // For 1080 x 1920 the limit of 0.002 is 4147 of 2,073,600 pixels. The picture is saved before
    // the check so that the failure message can point to it.
    if (share > 0.002) engine::WritePng(actual, frame);
    EXPECT_LE(share, 0.002) << "differs from " << golden << "; this run drew " << actual;
}

TEST(ShowcaseDrawing, IsTheSameFromRunToRun) {
    engine::test::TempFolder a, b;
    // Separate data folders keep the second run from loading what the first one saved. No
    // tolerance applies here: the pixels have to be equal.
    const engine::Image first = DrawShowcase({1080, 1920, ""}, a.Path());
    const engine::Image second = DrawShowcase({1080, 1920, ""}, b.Path());
    EXPECT_EQ(first.pixels, second.pixels);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShowcaseGolden,
                         ::testing::Values(Shape{1080, 1920, "showcase_1080x1920.png"},
                                           Shape{1536, 2048, "showcase_1536x2048.png"}),
                         ShapeName);

}  // namespace
