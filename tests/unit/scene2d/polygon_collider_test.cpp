/*
 * Checks how the opaque part of a picture becomes outline paths, and how colliders use those paths
 * for hit tests in the world. The first half feeds painted images through AlphaMask and
 * TraceOutline and asks PathsContain about pixel positions. The second half puts sprites and
 * colliders on elements and tests points through their transforms, then picks the frontmost
 * collider and goes from an object to a screen point and back. Order matters in that half: a
 * collider takes its outline from the sprite when it is added, so the sprite renderer has to be
 * there first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/scene2d/camera.h"
#include "platform/scene2d/outline.h"
#include "platform/scene2d/polygon_collider_2d.h"
#include "platform/scene2d/sprite_renderer.h"
#include "render/render_fixture.h"

using engine::Image;
using engine::PackRgba;
using engine::PolygonCollider2D;
using engine::SpriteRenderer;
using engine::Vec2;

namespace {

constexpr uint32_t kInk = PackRgba(40, 90, 200);

// Starts from a fully transparent image and inks the pixels the predicate accepts, so a shape can
// be written as a condition on x and y.
Image Paint(int size, const std::function<bool(int x, int y)>& solid) {
    Image image(size, size, 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (solid(x, y)) image.at(x, y) = kInk;
    return image;
}

// A picture with points that must lie in or out of its outline. The points sit well away from
// edges, since simplifying the outline may shift an edge a little.
struct ShapeCase {
    const char* name;
    Image picture;
    std::vector<Vec2> inside, outside;  // pixel positions, origin top-left
};

// Takes its arguments by value and moves them on, so a temporary image isn't copied a second time
// on its way into the case.
ShapeCase Shape(const char* name, Image picture, std::vector<Vec2> inside, std::vector<Vec2> outside) {
    return {name, std::move(picture), std::move(inside), std::move(outside)};
}

// Each shape strains a different part of the tracing: a plain curve, a hole, separate pieces, an
// inward corner, and two squares that meet only at the point (10, 10).
std::vector<ShapeCase> Shapes() {
    return {
        Shape("Disc", testing_support::Disc(64, 28, kInk), {{32, 32}, {10, 32}, {32, 58}},
              {{2, 2}, {61, 2}, {2, 61}, {61, 61}}),
        Shape("Ring", Paint(64, [](int x, int y) {
                  // Measured from the pixel's centre, hence the half, so the ring is symmetrical
                  // about (32, 32).
                  const float d = std::hypot(float(x) + 0.5f - 32, float(y) + 0.5f - 32);
                  // (32, 8) is 24 from the middle and so in the band; (36, 30) is about 4.5 away
                  // and falls in the hole.
                  return d >= 14 && d <= 30;
              }),
              {{32, 8}, {10, 32}}, {{32, 32}, {36, 30}, {1, 1}}),
        Shape("TwoIslands", Paint(64, [](int x, int y) { return y >= 20 && y < 44 && (x < 20 || x >= 44); }),
              {{10, 32}, {54, 32}}, {{32, 32}, {10, 5}}),
        Shape("LShape", Paint(40, [](int x, int y) { return x < 10 || y >= 30; }), {{5, 5}, {35, 35}, {5, 35}},
              {{25, 15}, {35, 5}}),
        Shape("DiagonalTouch", Paint(20, [](int x, int y) { return (x < 10) == (y < 10); }), {{5, 5}, {15, 15}},
              {{15, 5}, {5, 15}}),
    };
}

class Outlines : public ::testing::TestWithParam<ShapeCase> {};

}  // namespace

TEST_P(Outlines, HoldTheOpaquePixelsOnly) {
    const ShapeCase& c = GetParam();
    // Default options, so the limit of 64 points checked below is the one that applies when the
    // caller asks for nothing.
    const auto paths = engine::TraceOutline(engine::AlphaMask::Of(c.picture));
    ASSERT_FALSE(paths.empty());
    // The paths are tested together, not one by one: a ring's hole counts as outside only when its
    // inner path is taken along with the outer one.
    for (Vec2 p : c.inside) EXPECT_TRUE(engine::PathsContain(paths, p)) << p.x << "," << p.y;
    for (Vec2 p : c.outside) EXPECT_FALSE(engine::PathsContain(paths, p)) << p.x << "," << p.y;
    for (const auto& path : paths) EXPECT_LE(path.size(), 64u);
}

INSTANTIATE_TEST_SUITE_P(Pictures, Outlines, ::testing::ValuesIn(Shapes()),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Outline, AFaintHaloIsNotPartOfTheShape) {
    Image image = testing_support::Disc(40, 10, kInk);
    // An alpha of 10 out of 255 has to fall below the mask's threshold. The line is clear of the
    // disc, whose top is at y 10, so it would show up as a path of its own.
    for (int x = 0; x < 40; ++x) image.at(x, 2) = PackRgba(255, 255, 255, 10);  // nearly invisible line
    const auto paths = engine::TraceOutline(engine::AlphaMask::Of(image));
    ASSERT_EQ(paths.size(), 1u);
    // 2.5 is the middle of pixel row 2, where the line was painted.
    EXPECT_FALSE(engine::PathsContain(paths, {20, 2.5f}));
}

TEST(Outline, BigPicturesAreSimplifiedToFewPoints) {
    const auto paths = engine::TraceOutline(engine::AlphaMask::Of(testing_support::Disc(600, 290, kInk)),
                                            {.maxPointsPerPath = 40});
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_LE(paths[0].size(), 40u);
    // The lower bound catches a simplification that goes too far, such as one ending in a square.
    EXPECT_GE(paths[0].size(), 8u);
    // Still a disc: the area is within a few percent of pi r^2.
    EXPECT_NEAR(std::abs(engine::SignedArea(paths[0])), 3.14159f * 290 * 290, 0.03f * 3.14159f * 290 * 290);
}

TEST(Outline, SpecksAndEmptyPicturesGiveNothing) {
    Image speck(10, 10, 0);
    // A single pixel is too small to be kept as a shape, and gives the same empty result as a
    // clear picture or a mask without any pixels.
    speck.at(4, 4) = kInk;
    EXPECT_TRUE(engine::TraceOutline(engine::AlphaMask::Of(speck)).empty());
    EXPECT_TRUE(engine::TraceOutline(engine::AlphaMask::Of(Image(8, 8, 0))).empty());
    EXPECT_TRUE(engine::TraceOutline(engine::AlphaMask{}).empty());
    // A full picture is one rectangle of four corners.
    const auto full = engine::TraceOutline(engine::AlphaMask::Of(Image(8, 5, kInk)));
    ASSERT_EQ(full.size(), 1u);
    // Points along a straight edge are dropped, and the shape closes properly although it touches
    // the picture's border on all sides.
    EXPECT_EQ(full[0].size(), 4u);
}

namespace {

class Colliders : public testing_support::NullRenderTest {
protected:
    // A 100 x 100 pixel picture, 1 x 1 world unit, its pivot bottom-left, as the board's objects.
    PolygonCollider2D& Object(const char* name, Vec2 at, float z = 0) {
        // The sprite goes on before the collider, which makes its outline from it while being
        // added. At 100 pixels per unit the disc has its centre at (0.5, 0.5) from the element and
        // a radius of 0.45.
        auto& e = rt.CreateElement(name);
        e.transform().localPosition = {at.x, at.y, z};
        e.AddComponent<SpriteRenderer>(rs->LoadSprite("Locked Objects/disc", {0, 0}, 100));
        return e.AddComponent<PolygonCollider2D>();
    }
    // Written before each test's body so that LoadSprite finds it; sprites are asked for without
    // the .png ending.
    void SetUp() override { resources.Write("Locked Objects/disc.png", testing_support::Disc(100, 45, kInk)); }
};

}  // namespace

TEST_F(Colliders, MadeFromThePictureRejectATransparentCornerAndAcceptTheCentre) {
    PolygonCollider2D& c = Object("apple", {2, 3});
    ASSERT_FALSE(c.paths().empty());
    EXPECT_TRUE(c.OverlapPoint({2.5f, 3.5f}));
    // About 0.66 from the centre: within the picture's rectangle but outside the disc, so a test
    // against the bounds alone would fail here.
    EXPECT_FALSE(c.OverlapPoint({2.03f, 3.03f}));  // bottom-left corner of the picture
    EXPECT_FALSE(c.OverlapPoint({2.97f, 3.97f}));  // top-right
    // 0.4 above the centre, just inside the radius of 0.45.
    EXPECT_TRUE(c.OverlapPoint({2.5f, 3.9f}));     // near the top of the disc
    EXPECT_FALSE(c.OverlapPoint({5, 5}));
}

TEST_F(Colliders, FollowTheElementsTransform) {
    PolygonCollider2D& c = Object("apple", {0, 0});
    auto& parent = rt.CreateElement("board");
    parent.transform().localPosition = {10, 0, 0};
    parent.transform().localScale = {2, 2, 1};
    // The local position is kept, so the object moves and grows with its new parent: (0.5, 0.5) *
    // 2 + (10, 0) = (11, 1).
    c.element().SetParent(parent);
    EXPECT_TRUE(c.OverlapPoint({11, 1}));  // the centre, scaled and moved
    EXPECT_FALSE(c.OverlapPoint({0.5f, 0.5f}));
    // Changed after the outline was made. The half turn takes the scaled centre (1, 1) to (-1,
    // -1), and the parent's offset brings it to (9, -1).
    parent.transform().localRotation = 180;
    EXPECT_TRUE(c.OverlapPoint({9, -1}));
    const engine::Rect b = c.WorldBounds();
    // The disc spans 0.1 to 1.9 after scaling; turned about x 10 that is 8.1 to 9.9, hence the
    // width of 1.8.
    EXPECT_NEAR(b.x, 8.1f, 0.05f);
    EXPECT_NEAR(b.width, 1.8f, 0.05f);
}

TEST_F(Colliders, APictureChangedLaterCanBeOutlinedAgain) {
    auto& e = rt.CreateElement("late");
    auto& c = e.AddComponent<PolygonCollider2D>();  // nothing to outline yet
    EXPECT_TRUE(c.paths().empty());
    EXPECT_FALSE(c.OverlapPoint({0.5f, 0.5f}));
    auto sprite = rs->LoadSprite("Locked Objects/disc", {0, 0}, 100);
    ASSERT_TRUE(c.CreateFromSprite(*sprite));
    EXPECT_TRUE(c.OverlapPoint({0.5f, 0.5f}));
    engine::Sprite bare;  // no alpha and no file
    EXPECT_FALSE(c.CreateFromSprite(bare));
    // A failed attempt returns false and leaves the earlier outline in use.
    EXPECT_TRUE(c.OverlapPoint({0.5f, 0.5f}));
}

TEST_F(Colliders, GeneratedPicturesUseTheirKeptAlpha) {
    // Only the left half is inked: 20 pixels at 10 per unit, centred, put it at x -1 to 0. There
    // is no file behind this sprite, so the outline can only come from the alpha kept in memory.
    Image half(20, 20, 0);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 10; ++x) half.at(x, y) = kInk;
    auto& e = rt.CreateElement("half");
    e.AddComponent<SpriteRenderer>(rs->MakeSprite(half, {0.5f, 0.5f}, 10));  // 2 x 2 units, centred
    auto& c = e.AddComponent<PolygonCollider2D>();
    EXPECT_TRUE(c.OverlapPoint({-0.5f, 0}));
    EXPECT_FALSE(c.OverlapPoint({0.5f, 0}));
}

TEST_F(Colliders, TheTopmostIsTheOneDrawnInFront) {
    auto& back = Object("back", {0, 0}, 0);
    auto& front = Object("front", {0, 0}, -2);
    // Nearest of all by z, but not under the tested point, so it must not win.
    Object("elsewhere", {5, 5}, -9);
    EXPECT_EQ(engine::TopmostColliderAt(rt, {0.5f, 0.5f}), &front);
    // The picking follows the drawing rules, where the sorting order outweighs z.
    back.element().GetComponent<SpriteRenderer>()->sortingOrder = 1;
    EXPECT_EQ(engine::TopmostColliderAt(rt, {0.5f, 0.5f}), &back);
    back.SetEnabled(false);
    EXPECT_EQ(engine::TopmostColliderAt(rt, {0.5f, 0.5f}), &front);
    front.element().SetLayer(4);
    // The mask has a bit for each layer to be searched, here all but 4. With back disabled and
    // front on layer 4, nothing is left at this point.
    EXPECT_EQ(engine::TopmostColliderAt(rt, {0.5f, 0.5f}, ~(1u << 4)), nullptr);
    EXPECT_EQ(engine::TopmostColliderAt(rt, {0.02f, 0.02f}), nullptr);  // a clear corner
}

TEST_F(Colliders, InteriorPointsHitEvenWhenTheMiddleIsAHole) {
    const Image ring = Paint(64, [](int x, int y) {
        const float d = std::hypot(float(x) + 0.5f - 32, float(y) + 0.5f - 32);
        return d >= 20 && d <= 30;
    });
    auto& e = rt.CreateElement("ring");
    e.transform().localPosition = {3, -2, 0};
    e.transform().localRotation = 30;
    e.AddComponent<SpriteRenderer>(rs->MakeSprite(ring, {0.5f, 0.5f}, 64));
    auto& c = e.AddComponent<PolygonCollider2D>();
    // The pivot is the picture's middle, so the element's own position is in the hole, which is 20
    // / 64 = 0.31 units in radius.
    EXPECT_FALSE(c.OverlapPoint({3, -2}));  // the hole
    auto inside = c.InteriorPoint();
    ASSERT_TRUE(inside);
    // The point is in world coordinates, so it must already include the element's offset and its
    // turn of 30 degrees.
    EXPECT_TRUE(c.OverlapPoint(*inside));
    // Without a sprite there is no outline, and the result is empty.
    EXPECT_FALSE(rt.CreateElement("bare").AddComponent<PolygonCollider2D>().InteriorPoint());
}

TEST_F(Colliders, AScreenPointOfAnObjectTapsThatObject) {
    auto& cam = rt.CreateElement("Camera");
    cam.transform().localPosition = {5.4f, 5.4f, -10};
    auto& camera = cam.AddComponent<engine::Camera>();
    camera.orthographicSize = 5.4f;
    // A square viewport, so the view covers 0 to 10.8 both ways and the apple at 7 to 8 by 2 to 3
    // is inside it.
    camera.rect = {0.05f, 1 - 1088.f / 1920, 0.9f, 0.9f * 1080 / 1920};
    auto& apple = Object("apple", {7, 2});
    auto point = engine::ScreenPointOf2D(rt, apple.element());
    ASSERT_TRUE(point);
    // The full circle a simulated tap goes through: object to screen point, back to the world,
    // then to the frontmost collider there.
    EXPECT_EQ(engine::TopmostColliderAt(rt, camera.ScreenToWorldPoint(*point)), &apple);

    auto& outside = Object("outside", {30, 2});  // off the camera's view
    EXPECT_FALSE(engine::ScreenPointOf2D(rt, outside.element()));
    apple.element().SetLayer(5);
    // An object the camera doesn't draw can't be tapped either, so it has no screen point although
    // it is still in view.
    camera.cullingMask = ~(1u << 5);
    EXPECT_FALSE(engine::ScreenPointOf2D(rt, apple.element()));
}
