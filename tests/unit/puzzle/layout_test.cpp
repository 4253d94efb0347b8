/*
 * Checks how ChooseSceneLayout turns a screen size, a top inset and the bar's usual distance from
 * the top into a HUD variant, a viewport and the bar's position. The viewport is in fractions of
 * the screen with y as its lower edge, so the expected values are written as 1 minus a distance
 * from the top.
 */
#include <gtest/gtest.h>

#include "puzzle/scene_camera_manager.h"

namespace {

using Vantor::Puzzle::ChooseSceneLayout;
using Vantor::Puzzle::HudVariant;

struct ShapeCase {
    const char* name;
    float width, height, inset;
    HudVariant variant;
    float x, y, w, h;
};

class SceneLayouts : public testing::TestWithParam<ShapeCase> {};

TEST_P(SceneLayouts, PickTheVariantAndASquareViewportUnderTheTopBar) {
    const auto& c = GetParam();
    const auto layout = ChooseSceneLayout(c.width, c.height, c.inset, 130);
    EXPECT_EQ(layout.variant, c.variant);
    EXPECT_NEAR(layout.viewport.x, c.x, 1e-4);
    EXPECT_NEAR(layout.viewport.y, c.y, 1e-4);
    EXPECT_NEAR(layout.viewport.width, c.w, 1e-4);
    EXPECT_NEAR(layout.viewport.height, c.h, 1e-4);
    // Square on the screen.
    EXPECT_NEAR(layout.viewport.width * c.width, layout.viewport.height * c.height, 0.5);
}

// Distances from the top are for a width of 1080 and grow with the real width. Wide puts the lower
// edge 1058 * 1200 / 1080, about 1175.6 pixels, down. The two notch cases add the scene's shift to
// Tall's 1240, giving 1340 and 1355.
INSTANTIATE_TEST_SUITE_P(
    Shapes, SceneLayouts,
    testing::Values(
        ShapeCase{"Tall", 1080, 2340, 0, HudVariant::Hud2_165, 0, 1 - 1240.0f / 2340, 1, 1080.0f / 2340},
        ShapeCase{"Phone", 1080, 1920, 0, HudVariant::Hud1_777, 0.05f, 1 - 1088.0f / 1920, 0.9f, 0.9f * 1080 / 1920},
        ShapeCase{"Wide", 1200, 1920, 0, HudVariant::Hud1_6, 0.05f, 1 - 1058 * (1200.0f / 1080) / 1920, 0.9f,
                  0.9f * 1200 / 1920},
        ShapeCase{"Tablet", 1536, 2048, 0, HudVariant::Hud1_333, 0.15f, 1 - 830 * (1536.0f / 1080) / 2048, 0.7f,
                  0.7f * 1536 / 2048},
        // A notch of 100 moves the bar from 130 to 30 and the scene down by 100.
        ShapeCase{"Notch", 1080, 2340, 100, HudVariant::Hud2_165, 0, 1 - 1340.0f / 2340, 1, 1080.0f / 2340},
        // A notch of 200 would push the bar to -70: it stops at 15, the scene moves 115.
        ShapeCase{"DeepNotch", 1080, 2340, 200, HudVariant::Hud2_165, 0, 1 - 1355.0f / 2340, 1, 1080.0f / 2340}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(SceneLayout, TheBarStopsFifteenUnitsDown) {
    EXPECT_FLOAT_EQ(ChooseSceneLayout(1080, 2340, 200, 130).topBarY, 15);
    EXPECT_FLOAT_EQ(ChooseSceneLayout(1080, 2340, 100, 130).topBarY, 30);
}

}  // namespace
