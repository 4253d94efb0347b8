/*
 * Checks the triangles and quads that images turn into, and how sprites are found. Partial fills
 * are tested without a canvas: FillGeometry writes a mesh, and area and point tests on it tell
 * whether the right share is covered. Sliced and aspect-keeping images go through a whole canvas
 * draw into a recording renderer, whose first call holds the vertices to compare. Sprite loading
 * uses the same kind of renderer as its source of files.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/image.h"
#include "ui_fixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

using engine::ui::Image;  // not the pixel buffer of the same name

constexpr float kPi = 3.14159265358979f;

// Half the cross product of two sides. The absolute value drops the winding, so either order of
// the corners gives the same area.
float TriangleArea(Vec2 a, Vec2 b, Vec2 c) { return std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2; }

struct Fill {
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    // Overlapping triangles are counted twice here, so an area that matches the expected share
    // also speaks against overlaps in the mesh.
    float Area() const {
        float sum = 0;
        for (size_t i = 0; i + 2 < indices.size(); i += 3)
            sum += TriangleArea(vertices[indices[i]].position, vertices[indices[i + 1]].position, vertices[indices[i + 2]].position);
        return sum;
    }
    // A point lies in a triangle when the three triangles it forms with the corners add up to the
    // whole; from outside they add up to more. The tolerance makes points on an edge count as
    // covered.
    bool Covers(Vec2 p) const {
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            const Vec2 a = vertices[indices[i]].position, b = vertices[indices[i + 1]].position, c = vertices[indices[i + 2]].position;
            const float whole = TriangleArea(a, b, c);
            if (std::fabs(TriangleArea(p, b, c) + TriangleArea(a, p, c) + TriangleArea(a, b, p) - whole) < 1e-3f) return true;
        }
        return false;
    }
};

Fill Make(Rect r, Image::FillMethod method, int origin, bool clockwise, float amount) {
    Fill f;
    Image::FillGeometry(r, {0, 0, 1, 1}, method, origin, clockwise, amount, Color::White(), f.vertices, f.indices);
    return f;
}

struct FillCase {
    const char* what;
    Image::FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    Vec2 inside, outside;  // 0..1 of the rectangle from its bottom-left
};

class FillAmounts : public testing::TestWithParam<FillCase> {};

TEST_P(FillAmounts, CoverThatShareOfThePicture) {
    const FillCase& c = GetParam();
    const Rect r{100, 200, 400, 200};  // not square: radial fills go by the rectangle's own angles
    const Fill f = Make(r, c.method, c.origin, c.clockwise, c.amount);
    // The eighth from the bottom shows what the rectangle's own angles mean: it must end at the
    // corner, a triangle of 200 * 100 / 2 = 10000, which is 0.125 * 400 * 200. A true 45 degrees
    // would stop halfway to the corner and cover 5000.
    EXPECT_NEAR(f.Area(), c.amount * r.width * r.height, 0.5f) << c.what;
    auto at = [&](Vec2 q) { return Vec2{r.x + q.x * r.width, r.y + q.y * r.height}; };
    EXPECT_TRUE(f.Covers(at(c.inside))) << c.what;
    EXPECT_FALSE(f.Covers(at(c.outside))) << c.what;
}

using M = Image::FillMethod;
// Clockwise from the right passes the bottom, so that half is the lower one; three quarters from
// the left leave the lower left quadrant open.
INSTANTIATE_TEST_SUITE_P(
    Image, FillAmounts,
    testing::Values(FillCase{"left 30%", M::Horizontal, Image::kOriginLeft, true, 0.3f, {0.2f, 0.5f}, {0.4f, 0.5f}},
                    FillCase{"right 30%", M::Horizontal, Image::kOriginRight, true, 0.3f, {0.8f, 0.5f}, {0.6f, 0.5f}},
                    FillCase{"bottom 60%", M::Vertical, Image::kOriginBottom, true, 0.6f, {0.5f, 0.5f}, {0.5f, 0.7f}},
                    FillCase{"top 60%", M::Vertical, Image::kOriginTop, true, 0.6f, {0.5f, 0.5f}, {0.5f, 0.3f}},
                    FillCase{"radial quarter from top, clockwise", M::Radial360, Image::kRadialTop, true, 0.25f, {0.7f, 0.7f},
                             {0.3f, 0.7f}},
                    FillCase{"radial quarter from top, anticlockwise", M::Radial360, Image::kRadialTop, false, 0.25f,
                             {0.3f, 0.7f}, {0.7f, 0.7f}},
                    FillCase{"radial eighth from bottom, clockwise", M::Radial360, Image::kRadialBottom, true, 0.125f,
                             {0.45f, 0.1f}, {0.55f, 0.1f}},
                    FillCase{"radial half from right", M::Radial360, Image::kRadialRight, true, 0.5f, {0.5f, 0.2f},
                             {0.5f, 0.8f}},
                    FillCase{"radial three quarters from left", M::Radial360, Image::kRadialLeft, true, 0.75f, {0.7f, 0.2f},
                             {0.2f, 0.2f}}));

TEST(FillAmountsRadial, GrowWithTheAngleAndPassEveryCorner) {
    const Rect r{0, 0, 100, 100};
    float last = -1;
    // Steps of 22.5 degrees put the sweep's end exactly on a corner at steps 2, 6, 10 and 14.
    for (int step = 0; step <= 16; ++step) {
        const float amount = step / 16.f;
        const Fill f = Make(r, M::Radial360, Image::kRadialTop, true, amount);
        const float area = f.Area();
        EXPECT_GT(area, last - 1e-3f) << amount;
        last = area;
        // A point just past the sweep's end, a little in from the edge, is not covered yet.
        const float angle = kPi / 2 - amount * 2 * kPi - 0.05f;
        // A full sweep has nothing past its end: the probe would wrap round into the covered
        // start.
        if (amount > 0 && amount < 0.99f) {
            EXPECT_FALSE(f.Covers({50 + 40 * std::cos(angle), 50 + 40 * std::sin(angle)})) << amount;
        }
    }
    EXPECT_TRUE(Make(r, M::Radial360, Image::kRadialTop, true, 0).vertices.empty());
    EXPECT_NEAR(last, 100 * 100, 1e-2f);
}

class ImageTest : public ui_testing::UiTest {};

TEST_F(ImageTest, ANineSlicedPanelKeepsItsCornersAndStretchesItsMiddle) {
    auto texture = std::make_shared<ui_testing::FakeTexture>(64, 64);
    auto sprite = std::make_shared<Sprite>(*MakeSprite(texture));
    // Four different widths, so that a mixed-up side shows: the checks below need 10 at the left
    // and 12 at the bottom.
    sprite->border[0] = 10, sprite->border[1] = 12, sprite->border[2] = 14, sprite->border[3] = 16;
    auto& image = Build(Canvas("Screen"), "Panel").Size(500, 300).Image(SpritePtr(sprite)).Get<Image>();
    image.type = Image::Type::Sliced;
    ui_testing::RecordingRenderer renderer(1080, 1920);
    ui.Draw(renderer);
    ASSERT_EQ(renderer.calls.size(), 1u) << "one texture, one batch";
    const auto& v = renderer.calls[0].vertices;
    // Three by three cells with four vertices of their own each, 36 in all.
    ASSERT_EQ(v.size(), 9u * 4);
    // The first cell is the bottom-left one: 10 wide and 12 tall on screen, showing the same
    // pixels of the picture. Screen y runs down: the panel's bottom edge is at 1920 - (960 - 150).
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    float maxU = 0, minV = 1;
    for (int k = 0; k < 4; ++k) {
        minX = std::min(minX, v[k].position.x), maxX = std::max(maxX, v[k].position.x);
        minY = std::min(minY, v[k].position.y), maxY = std::max(maxY, v[k].position.y);
        maxU = std::max(maxU, v[k].uv.x), minV = std::min(minV, v[k].uv.y);
    }
    EXPECT_FLOAT_EQ(maxX - minX, 10);
    EXPECT_FLOAT_EQ(maxY - minY, 12);
    EXPECT_FLOAT_EQ(maxY, 1920 - (960 - 150));
    EXPECT_FLOAT_EQ(maxU, 10 / 64.f);
    // The picture's v runs downwards, so its lowest 12 rows are v 0.8125 to 1.
    EXPECT_FLOAT_EQ(minV, 1 - 12 / 64.f);
}

TEST_F(ImageTest, PreserveAspectFitsThePictureInsideItsRectangle) {
    auto texture = std::make_shared<ui_testing::FakeTexture>(200, 100);
    auto& image = Build(Canvas("Screen"), "Pic").Size(400, 400).Image(MakeSprite(texture)).Get<Image>();
    image.preserveAspect = true;
    ui_testing::RecordingRenderer renderer(1080, 1920);
    ui.Draw(renderer);
    ASSERT_EQ(renderer.calls.size(), 1u);
    const auto& v = renderer.calls[0].vertices;
    // The scale is the smaller of 400 / 200 and 400 / 100, so the picture becomes 400 x 200. The
    // vertices go round the quad, which makes 0 to 1 its width and 0 to 3 its height.
    EXPECT_FLOAT_EQ(v[1].position.x - v[0].position.x, 400);
    EXPECT_FLOAT_EQ(v[3].position.y - v[0].position.y, 200);
}

TEST_F(ImageTest, SpritesLoadByResourcePathAndAMissingOneIsNone) {
    ui_testing::RecordingRenderer renderer(1080, 1920);
    renderer.files["Objects/apple.png"] = {128, 96};
    // Makes the recording renderer the one that the sprite lookups below find.
    rt.Alias<Renderer>(renderer);
    Element& root = Canvas("Screen");
    auto& apple = Build(root, "Apple").Image("Objects/apple").Get<Image>();
    ASSERT_TRUE(apple.sprite);
    apple.SetNativeSize();
    EXPECT_EQ(apple.element().rect().sizeDelta, (Vec2{128, 96}));
    EXPECT_FALSE(Build(root, "Pear").Image("Objects/pear").Get<Image>().sprite);
}

}  // namespace
