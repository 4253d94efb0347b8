/*
 * Checks the camera's conversions between world, viewport, screen and renderer pixel coordinates,
 * and what a frame clears for each camera. The parameterized tests run the same arithmetic over
 * several screen sizes and viewports, taking the expected corners from the case itself and not
 * from the camera. The plain tests build cameras on a fixed 1080 x 1920 screen, call DrawFrame and
 * then read the recorded draws, the clear counter and the render system's own statistics. Screen
 * points count y from the bottom, renderer pixels from the top, and several expectations turn on
 * that difference.
 */
#include <gtest/gtest.h>

#include "platform/scene2d/camera.h"
#include "render/render_fixture.h"

using engine::Camera;
using engine::Rect;
using engine::Vec2;
using engine::Vec3;

namespace {

// One screen and camera setup. The viewport is in fractions of the screen with y from the bottom,
// so {0.5, 0, 0.5, 0.5} is the lower right quarter.
struct CameraCase {
    // Becomes the suffix of the test's name, so gtest needs it unique and made of letters, digits
    // or underscores.
    const char* name;
    int screenW, screenH;
    Vec3 position;
    float size;
    Rect viewport;
};

class CameraConversions : public testing_support::RuntimeTest, public ::testing::WithParamInterface<CameraCase> {
protected:
    // The renderer takes its size from the case, which is why this fixture adds the render system
    // itself. The member is built before the body runs, so its address can be handed over here.
    CameraConversions() : renderer(GetParam().screenW, GetParam().screenH) {
        rt.AddSubsystem<engine::RenderSystem>(&renderer, ".");
        auto& e = rt.CreateElement("Camera");
        e.transform().localPosition = GetParam().position;
        camera = &e.AddComponent<Camera>();
        camera->orthographicSize = GetParam().size;
        camera->rect = GetParam().viewport;
    }
    engine::NullRenderer renderer;
    Camera* camera;
};

// The default tolerance suits world units and viewport fractions; callers comparing pixels pass
// 1e-2, since values near 2000 carry larger float errors.
void ExpectNear(Vec3 a, Vec3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace

TEST_P(CameraConversions, RoundTrip) {
    // Some points lie outside the view, and z -2 is behind the Tablet camera at z 0. The
    // conversions must neither clamp nor reject them.
    for (Vec3 world : {Vec3{0, 0, 0}, Vec3{5.4f, 5.4f, -2}, Vec3{-3.25f, 12.5f, 7}, Vec3{100, -40, 0.5f}}) {
        ExpectNear(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(world)), world);
        ExpectNear(camera->ViewportToWorldPoint(camera->WorldToViewportPoint(world)), world);
    }
    // z is the distance from the camera's plane and has to survive the trip too, even when it is
    // 0.
    for (Vec3 screen : {Vec3{0, 0, 1}, Vec3{540, 960, 10}, Vec3{1079, 1, 0}}) {
        ExpectNear(camera->WorldToScreenPoint(camera->ScreenToWorldPoint(screen)), screen, 1e-2f);
        ExpectNear(camera->ViewportToScreenPoint(camera->ScreenToViewportPoint(screen)), screen, 1e-2f);
    }
}

TEST_P(CameraConversions, TheViewportsCornersAreTheViewsCorners) {
    const CameraCase& c = GetParam();
    // The viewport in pixels, still with y from the bottom.
    const Rect px{c.viewport.x * float(c.screenW), c.viewport.y * float(c.screenH), c.viewport.width * float(c.screenW),
                  c.viewport.height * float(c.screenH)};
    // The size is half the view's height; the width follows from the viewport's shape, not the
    // screen's. FullScreen gives 5 * 1080 / 1920 = 2.8125, while the square Board1777 gives 5.4
    // both ways.
    const float halfH = c.size, halfW = c.size * px.width / px.height;
    // The camera looks along +z, so 10 past its own z must come back as depth 10.
    const Vec3 lowerLeft{c.position.x - halfW, c.position.y - halfH, c.position.z + 10};
    const Vec3 upperRight{c.position.x + halfW, c.position.y + halfH, c.position.z + 10};
    ExpectNear(camera->WorldToViewportPoint(lowerLeft), {0, 0, 10});
    ExpectNear(camera->WorldToViewportPoint(upperRight), {1, 1, 10});
    ExpectNear(camera->WorldToScreenPoint(lowerLeft), {px.x, px.y, 10}, 1e-2f);
    ExpectNear(camera->WorldToScreenPoint(upperRight), {px.x + px.width, px.y + px.height, 10}, 1e-2f);
    // The camera's position is the middle of its viewport.
    ExpectNear(camera->WorldToViewportPoint(c.position), {0.5f, 0.5f, 0});
}

TEST_P(CameraConversions, RendererPixelsAreScreenPointsUpsideDown) {
    // One affine map stands for the whole conversion. It takes no z, which is enough because an
    // orthographic view places x and y the same at any depth.
    const engine::Affine2 toPixels = camera->WorldToRendererPixels();
    for (Vec2 world : {Vec2{0, 0}, Vec2{5.4f, 5.4f}, Vec2{-3, 8}}) {
        const Vec3 screen = camera->WorldToScreenPoint({world.x, world.y, 0});
        const Vec2 pixel = toPixels.Apply(world);
        EXPECT_NEAR(pixel.x, screen.x, 1e-2f);
        // Only y is turned over: a screen point at 1804 of 1920 is renderer pixel 116.
        EXPECT_NEAR(pixel.y, float(GetParam().screenH) - screen.y, 1e-2f);
    }
}

// The game screen's layouts: a square viewport under the HUD.
INSTANTIATE_TEST_SUITE_P(
    Screens, CameraConversions,
    ::testing::Values(CameraCase{"FullScreen", 1080, 1920, {0, 0, -10}, 5, {0, 0, 1, 1}},
                      CameraCase{"Board1777", 1080, 1920, {5.4f, 5.4f, -10}, 5.4f,
                                 {0.05f, 1 - 1088.f / 1920, 0.9f, 0.9f * 1080 / 1920}},
                      CameraCase{"Board2165", 1080, 2340, {5.4f, 5.4f, -10}, 5.4f,
                                 {0, 1 - 1240.f / 2340, 1, 1080.f / 2340}},
                      CameraCase{"Tablet", 1536, 2048, {2, -1, 0}, 3, {0.15f, 0.2f, 0.7f, 0.7f * 1536 / 2048}}),
    [](const auto& test) { return std::string(test.param.name); });

class CameraTest : public testing_support::NullRenderTest {
protected:
    // The settings are written after the component is added, so the camera must read them when it
    // is used, not when it is created.
    Camera& MakeCamera(Vec3 position, float size, Rect viewport) {
        auto& e = rt.CreateElement("Camera");
        e.transform().localPosition = position;
        auto& c = e.AddComponent<Camera>();
        c.orthographicSize = size;
        c.rect = viewport;
        return c;
    }
};

TEST_F(CameraTest, TheSquareBoardFillsASquareViewport) {
    Camera& c = MakeCamera({5.4f, 5.4f, -10}, 5.4f, {0.05f, 1 - 1088.f / 1920, 0.9f, 0.9f * 1080 / 1920});
    // Centre 5.4 with half extents of 5.4 gives 0 to 10.8 on both axes, because the viewport is
    // 972 pixels each way.
    const Rect view = c.ViewRect();
    EXPECT_NEAR(view.x, 0, 1e-4);
    EXPECT_NEAR(view.y, 0, 1e-4);
    EXPECT_NEAR(view.width, 10.8f, 1e-4);
    EXPECT_NEAR(view.height, 10.8f, 1e-4);
    // 972 pixels square, 54 from the left, its top 1088 - 972 = 116 pixels below the screen's.
    EXPECT_EQ(c.ClipRect(), (engine::PixelRect{54, 116, 972, 972}));
    // The same top edge seen from below: 1920 - 116 = 1804 as a screen point.
    const Vec3 boardTopLeft = c.WorldToScreenPoint({0, 10.8f, 0});
    EXPECT_NEAR(boardTopLeft.x, 54, 1e-2);
    EXPECT_NEAR(boardTopLeft.y, 1920 - 116, 1e-2);
}

TEST_F(CameraTest, ClearsItsViewportOpaqueAndClipsWhatItDraws) {
    Camera& c = MakeCamera({0, 0, -10}, 5, {0.5f, 0, 0.5f, 0.5f});
    // The alpha of 0.3 is there to show that the clear ignores it and writes 1.
    c.backgroundColor = engine::Color{0.2f, 0.4f, 0.6f, 0.3f};
    rs->DrawFrame();
    ASSERT_EQ(renderer.lastFrame().size(), 1u);
    const auto& clear = renderer.lastFrame()[0];
    EXPECT_EQ(clear.texture, nullptr);
    // The viewport's lower edge is the screen's, so counted from the top it begins at 1920 - 960 =
    // 960.
    EXPECT_EQ(clear.bounds, (Rect{540, 960, 540, 960}));
    EXPECT_EQ(clear.color, (engine::Color{0.2f, 0.4f, 0.6f, 1}));
    EXPECT_EQ(renderer.clip(), std::nullopt);  // left unclipped for whoever draws next
}

TEST_F(CameraTest, AFullScreenCameraClearsTheScreenAndCamerasDrawByDepth) {
    Camera& back = MakeCamera({0, 0, -10}, 5, {0, 0, 1, 1});
    Camera& front = MakeCamera({0, 0, -10}, 5, {0, 0, 0.5f, 0.5f});
    // Depth decides the drawing order, not the order of creation, and may change after the cameras
    // exist.
    front.depth = 1;
    back.depth = 2;  // now drawn last
    rs->DrawFrame();
    ASSERT_EQ(renderer.lastFrame().size(), 1u);  // the quarter camera's clear; the full one is a Clear
    EXPECT_EQ(renderer.counters().clears, 2);    // the frame's and the full camera's, after the quad
    // With this camera clearing nothing and the other one inactive, the second frame adds only the
    // frame's own clear: 2 + 1 = 3.
    back.clearFlags = engine::CameraClear::Nothing;
    front.element().SetActive(false);
    rs->DrawFrame();
    EXPECT_EQ(renderer.counters().clears, 3);
    EXPECT_EQ(rs->lastFrame().cameras, 1);
}

TEST_F(CameraTest, DisabledCamerasDrawNothing) {
    Camera& c = MakeCamera({0, 0, -10}, 5, {0, 0, 1, 1});
    c.SetEnabled(false);
    rs->DrawFrame();
    EXPECT_EQ(rs->lastFrame().cameras, 0);
    // Disabling takes the camera out of the system's list, so it is not merely skipped while
    // drawing.
    EXPECT_TRUE(rs->cameras().empty());
}

TEST_F(CameraTest, ThePixelRectFollowsTheScreen) {
    EXPECT_EQ(rs->screen().width, 1080);
    Camera& c = MakeCamera({0, 0, 0}, 5, {0, 0, 1, 1});
    // No frame has been drawn yet; the rect comes straight from the screen's size and the
    // viewport.
    EXPECT_EQ(c.pixelRect(), (Rect{0, 0, 1080, 1920}));
    EXPECT_NEAR(c.aspect(), 1080.f / 1920, 1e-6);
}
