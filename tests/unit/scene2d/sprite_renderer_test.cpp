/*
 * Checks which sprites a camera draws, in what order, and which pixels they cover. The order tests
 * run on a renderer that records draws: each sprite carries its index in its red channel, and
 * Drawn turns the recorded colours back into names. The pixel tests use the software renderer,
 * with a view of 10 pixels per world unit so that covered areas can be worked out by hand. World y
 * goes up while pixel y goes down, so on the 200 pixel high screen world y 4 is pixel row 160.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene2d/camera.h"
#include "platform/scene2d/sprite_renderer.h"
#include "render/render_fixture.h"

using engine::Color;
using engine::PackRgba;
using engine::Rect;
using engine::SpriteRenderer;
using engine::Vec3;

namespace {

// A sprite's name and its sorting keys; the defaults let a test name only what it cares about.
struct Placed {
    const char* name;
    int layer = 0, order = 0;
    float z = 0;
};

class SpriteOrder : public testing_support::NullRenderTest {
protected:
    SpriteOrder() {
        auto& cam = rt.CreateElement("Camera");
        cam.transform().localPosition = {0, 0, -10};
        camera = &cam.AddComponent<engine::Camera>();
        // The sprites share one picture, so the draws can't be told apart by texture and need the
        // colour mark.
        square = rs->MakeSprite(testing_support::Square(10, PackRgba(255, 255, 255)));
    }
    SpriteRenderer& Add(const Placed& p) {
        auto& e = rt.CreateElement(p.name);
        e.transform().localPosition = {0, 0, p.z};
        auto& s = e.AddComponent<SpriteRenderer>(square);
        s.sortingLayer = p.layer;
        s.sortingOrder = p.order;
        // The index has to be taken before the name is added: the third sprite gets red 0.02, and
        // Drawn reads 0.02 * 100 = 2 as names[2]. A test may change alpha, but changing red would
        // break the lookup.
        s.color = Color{float(names.size()) / 100, 0, 0, 1};  // tells the draws apart
        names.push_back(p.name);
        return s;
    }
    // Names of the sprites drawn in the last frame, in order (the camera's clear is no sprite).
    std::vector<std::string> Drawn() {
        rs->DrawFrame();
        std::vector<std::string> out;
        // Rounding, not truncating, matters here, as a float such as 0.29 times 100 can come out
        // just below 29.
        for (const auto& d : renderer.lastFrame())
            if (d.texture) out.push_back(names[size_t(std::lround(d.color.r * 100))]);
        return out;
    }
    engine::Camera* camera;
    engine::SpritePtr square;
    std::vector<std::string> names;
};

// Sprites in the order they are added, and the names expected from the farthest to the nearest.
struct OrderCase {
    const char* name;
    std::vector<Placed> sprites;
    std::vector<std::string> backToFront;
};

class SpriteOrderCases : public SpriteOrder, public ::testing::WithParamInterface<OrderCase> {};

}  // namespace

TEST_P(SpriteOrderCases, DrawBackToFront) {
    // Adding also enables the sprites, so the list's order settles ties when all the keys are
    // equal.
    for (const Placed& p : GetParam().sprites) Add(p);
    EXPECT_EQ(Drawn(), GetParam().backToFront);
}

// Each case sets a stronger key against a weaker one: sorting layer first, then order, then z with
// the larger drawn earlier, and last the order of enabling.
INSTANTIATE_TEST_SUITE_P(
    Rules, SpriteOrderCases,
    ::testing::Values(
        // The board: depth is the negated z of the level file, nearer the camera drawn later.
        OrderCase{"LargerZIsFarther", {{"near", 0, 0, -3}, {"far", 0, 0, 0}, {"mid", 0, 0, -1}}, {"far", "mid", "near"}},
        OrderCase{"OrderBeatsZ", {{"front", 0, 1, 5}, {"back", 0, 0, -5}}, {"back", "front"}},
        OrderCase{"LayerBeatsOrder", {{"top", 1, -10, 0}, {"bottom", 0, 10, 0}}, {"bottom", "top"}},
        OrderCase{"TiesKeepTheOrderOfEnabling", {{"first", 0, 0, 0}, {"second", 0, 0, 0}, {"third", 0, 0, 0}},
                  {"first", "second", "third"}}),
    [](const auto& test) { return std::string(test.param.name); });

// Each sprite after the first is left out for a different reason, so a name that turns up in the
// result points at the rule that failed.
TEST_F(SpriteOrder, WhatIsOffDrawsNothing) {
    Add({"shown"});
    Add({"hidden"}).element().SetActive(false);
    Add({"disabled"}).SetEnabled(false);
    Add({"faded"}).color.a = 0;
    auto& culled = Add({"other layer"});
    // This is the element's layer, which the camera's culling mask tests bit by bit; the sprite's
    // sortingLayer only affects order.
    culled.element().SetLayer(3);
    camera->cullingMask = ~(1u << 3);
    // Within the mask and enabled, but 100 units to the side, beyond the camera's view.
    Add({"far away"}).element().transform().localPosition = {100, 0, 0};
    Add({"nothing to show"}).SetSprite(engine::SpritePtr{});
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"shown"}));
}

TEST_F(SpriteOrder, AParentsZMovesItsChildren) {
    auto& near = Add({"near", 0, 0, -1});
    auto& group = rt.CreateElement("group");
    group.transform().localPosition = {0, 0, -5};
    // Sorting goes by world z: -5 + -1 = -6 is nearer than -2. By local z alone the result would
    // be the other way round.
    near.element().SetParent(group);
    Add({"far", 0, 0, -2});
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"far", "near"}));
}

class SpritePixels : public testing_support::SoftwareRenderTest {
protected:
    // 100 x 200 pixels showing 10 x 20 world units from (0, 0): 10 pixels per unit.
    SpritePixels() : SoftwareRenderTest(100, 200) {
        auto& cam = rt.CreateElement("Camera");
        // The centre of the view. Half the height is 10 and half the width 10 * 100 / 200 = 5,
        // which gives x 0 to 10 and y 0 to 20.
        cam.transform().localPosition = {5, 10, -10};
        camera = &cam.AddComponent<engine::Camera>();
        camera->orthographicSize = 10;
        // Lit compares with pure black, so the background has to be exactly that.
        camera->backgroundColor = Color::Black();
    }
    SpriteRenderer& Show(const engine::Image& image, Vec3 at, engine::Vec2 pivot) {
        auto& e = rt.CreateElement("sprite");
        e.transform().localPosition = at;
        // 10 pixels per unit matches the camera's scale, so an unscaled picture pixel covers one
        // screen pixel.
        return e.AddComponent<SpriteRenderer>(rs->MakeSprite(image, pivot, 10));
    }
    bool Lit(int x, int y) { return PixelAt(x, y) != PackRgba(0, 0, 0); }
    engine::Camera* camera;
};

TEST_F(SpritePixels, APictureWithItsPivotBottomLeftStandsOnItsPosition) {
    // 20 x 10 pixels: 2 x 1 units at (3, 4) covers x 3..5 and y 4..5, i.e. pixels x 30..50, y 150..160.
    Show(engine::Image(20, 10, PackRgba(255, 0, 0)), {3, 4, 0}, {0, 0});
    rs->DrawFrame();
    // The samples stay a pixel or two away from the edges, so the test doesn't depend on how a
    // pixel right on an edge is decided.
    EXPECT_EQ(PixelAt(31, 158), PackRgba(255, 0, 0));
    EXPECT_EQ(PixelAt(48, 151), PackRgba(255, 0, 0));
    EXPECT_FALSE(Lit(28, 155));
    EXPECT_FALSE(Lit(52, 155));
    EXPECT_FALSE(Lit(40, 148));
    EXPECT_FALSE(Lit(40, 162));
}

TEST_F(SpritePixels, ThePicturesTopRowIsDrawnAtTheTop) {
    engine::Image image(10, 10, PackRgba(0, 0, 255));
    // Row 0 is the picture's top. Two green rows leave room to sample the colour without hitting a
    // boundary.
    for (int x = 0; x < 10; ++x) image.at(x, 0) = image.at(x, 1) = PackRgba(0, 255, 0);
    Show(image, {5, 10, 0}, {0.5f, 0.5f});  // pixels 45..55 both ways
    rs->DrawFrame();
    EXPECT_EQ(PixelAt(50, 95), PackRgba(0, 255, 0));
    // Row 104 is the last of the ten drawn from 95, so it shows the picture's bottom row.
    EXPECT_EQ(PixelAt(50, 104), PackRgba(0, 0, 255));
}

TEST_F(SpritePixels, FlipMirrorsAboutThePivotAndColourTints) {
    auto& s = Show(engine::Image(20, 10, PackRgba(255, 255, 255)), {3, 4, 0}, {0, 0});
    s.flipX = true;  // now x 1..3
    s.color = Color{1, 1, 0, 1};
    rs->DrawFrame();
    // The tint multiplies the picture: white times (1, 1, 0) is yellow. The mirrored sprite covers
    // pixels x 10 to 30.
    EXPECT_EQ(PixelAt(20, 155), PackRgba(255, 255, 0));
    // Inside the area the sprite would cover without the flip.
    EXPECT_FALSE(Lit(40, 155));
}

TEST_F(SpritePixels, ScaleAndRotationComeFromTheElement) {
    auto& s = Show(engine::Image(10, 10, PackRgba(255, 0, 0)), {5, 10, 0}, {0, 0});  // 1 x 1 unit
    // Scaling comes before turning: the long side lies along the picture's own x and is then
    // turned upwards. In pixels that is x 40 to 50 and y 70 to 100.
    s.element().transform().localScale = {3, 1, 1};
    s.element().transform().localRotation = 90;  // x now points up: covers x 4..5, y 10..13
    rs->DrawFrame();
    EXPECT_TRUE(Lit(45, 75));
    // Would be lit if the sprite were stretched but not turned.
    EXPECT_FALSE(Lit(55, 95));
    EXPECT_FALSE(Lit(45, 105));
}

TEST_F(SpritePixels, ViewportsClipTheirPictures) {
    camera->rect = {0, 0.5f, 1, 0.5f};  // the upper half of the screen
    // Half the height now shows half the world, so the scale stays at 10 pixels per unit.
    camera->orthographicSize = 5;
    // 100 x 100 units around the origin, reaching well past the viewport on all sides; at pixel
    // (50, 150) only the clip keeps it off the screen.
    Show(engine::Image(1000, 1000, PackRgba(255, 0, 0)), {-50, -50, 0}, {0, 0});
    rs->DrawFrame();
    EXPECT_TRUE(Lit(50, 50));
    EXPECT_FALSE(Lit(50, 150));  // below the viewport: the frame's clear shows
}
