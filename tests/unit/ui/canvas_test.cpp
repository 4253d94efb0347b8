/*
 * Checks the layout and drawing of canvases, the scrolling of lists, and the link from the render
 * system's screen to the canvas. The canvas is 1080 units wide on the tested screens and its
 * height follows the screen's shape, so most numbers are canvas units with y pointing up, while
 * clip rectangles count pixels from the top. Tests build a small element tree and then read the
 * placements, draw into a recording renderer, or send taps and drags. The scroll tests share one
 * list built by their fixture and depend on its exact measures.
 */
#include <gtest/gtest.h>

#include "platform/ui/scroll_rect.h"
#include "ui_fixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

using engine::ui::Image;  // not the pixel buffer of the same name

// A screen in pixels and the canvas height expected for it, with the width taken as 1080 units.
struct ScreenCase {
    int width, height;
    float canvasHeight;
};

class CanvasHeight : public ui_testing::UiTest, public testing::WithParamInterface<ScreenCase> {};

TEST_P(CanvasHeight, FollowsTheScreenShape) {
    const ScreenCase& c = GetParam();
    ui.SetScreen(c.width, c.height);
    EXPECT_FLOAT_EQ(ui.canvasHeight(), c.canvasHeight);
    // A root canvas fills it, and an element anchored at the top-right corner sits there on screen.
    Element& root = Canvas("Screen");
    // With anchor and pivot in the same corner, the square lies fully inside the screen and its
    // middle is 50 units from both edges.
    Element& corner = Build(root, "Corner").Anchor({1, 1}).Pivot({1, 1}).Size(100, 100).element();
    EXPECT_EQ(ui.PlacementOf(root)->rect, (Rect{0, 0, 1080, c.canvasHeight}));
    const Vec2 p = *ScreenPointOf(corner);
    // Pixels per canvas unit. On the 720 wide screen this is 2/3, so the middle of the square is
    // 33.3 pixels from the edge.
    const float k = float(c.width) / 1080;
    EXPECT_NEAR(p.x, c.width - 50 * k, 1e-3f);
    EXPECT_NEAR(p.y, c.height - 50 * k, 1e-3f);
}

// The height is 1080 * height / width: 1536 x 2048 gives 1440, and 720 x 1280 gives 1920, the same
// as a 1080 x 1920 screen of that shape.
INSTANTIATE_TEST_SUITE_P(Canvas, CanvasHeight,
                         testing::Values(ScreenCase{1080, 1920, 1920}, ScreenCase{1080, 2340, 2340},
                                         ScreenCase{1536, 2048, 1440}, ScreenCase{720, 1280, 1920}));

using CanvasTest = ui_testing::UiTest;

TEST_F(CanvasTest, TheSafeAreaIsGivenInCanvasUnits) {
    ui.SetScreen(1440, 3120);
    EXPECT_EQ(ui.SafeAreaCanvas(), (Rect{0, 0, 1080, 2340})) << "no notch: the whole canvas";
    // The area leaves out 96 pixels at the bottom and 128 at the top. At 1440 / 1080 = 4/3 pixels
    // per unit these become 72 and 96 units.
    ui.SetSafeArea({0, 96, 1440, 3120 - 96 - 128});
    const Rect s = ui.SafeAreaCanvas();
    EXPECT_FLOAT_EQ(s.y, 72);
    EXPECT_FLOAT_EQ(s.height, 2340 - 72 - 96);
}

TEST_F(CanvasTest, SettingAnOffsetMovesOneEdgeOnly) {
    // The insets are given as left, bottom, right and top. The upper offset is measured from the
    // top-right corner, so its values come out negative.
    Element& panel = Build(Canvas("Screen"), "List").Stretch(10, 20, 30, 40).element();
    EXPECT_EQ(OffsetMin(panel.rect()), (Vec2{10, 20}));
    EXPECT_EQ(OffsetMax(panel.rect()), (Vec2{-30, -40}));
    const Rect before = ui.PlacementOf(panel)->rect;
    SetOffsetMin(panel.rect(), {10, 120});  // the bottom edge rises by 100
    // Reading the old offset and subtracting from it keeps the right edge at -30 while the top
    // goes from -40 to -65.
    SetOffsetMax(panel.rect(), OffsetMax(panel.rect()) - Vec2{0, 25});  // the top comes down by 25
    const Rect after = ui.PlacementOf(panel)->rect;
    EXPECT_FLOAT_EQ(after.x, before.x);
    EXPECT_FLOAT_EQ(after.width, before.width);
    EXPECT_FLOAT_EQ(after.y, before.y + 100);
    EXPECT_FLOAT_EQ(after.y + after.height, before.y + before.height - 25);
}

TEST_F(CanvasTest, AScreenPointInAnElementsOwnUnits) {
    // 200 x 100 with its pivot at the bottom-left, doubled: a screen point 50 right and 30 up
    // of that corner is (25, 15) in its own units.
    Element& e = Build(Canvas("Screen"), "Board").Pivot({0, 0}).Size(200, 100).Scale(2).element();
    // The board's pivot sits at the canvas centre, (540, 960), so the 50 and 30 are distances from
    // its bottom-left corner.
    const auto p = ScreenToLocalPoint(e, Px({540 + 50, 960 + 30}));
    ASSERT_TRUE(p);
    EXPECT_FLOAT_EQ(p->x, 25);
    EXPECT_FLOAT_EQ(p->y, 15);
}

TEST_F(CanvasTest, CanvasesDrawBySortingLayerThenOrderAndChildrenOverParents) {
    ui.SetSortingLayers({"Back", "Default", "Popup"});
    // The colours serve as names: the red value gives the expected drawing order of the canvases,
    // since a recorded quad carries no element name.
    auto square = [&](Element& parent, const std::string& name, Color c) { Build(parent, name).Size(10, 10).Image("", c); };
    // The lowest order is on the front layer and the highest, 99, on the back layer, so the result
    // is right only if the layer is compared before the order.
    Element& popup = Canvas("Popup", -5);
    popup.GetComponent<engine::ui::Canvas>()->sortingLayerName = "Popup";
    square(popup, "P", Color::Rgb(3, 0, 0));
    Element& screen = Canvas("Screen", 2);
    square(screen, "S", Color::Rgb(2, 0, 0));
    Build(*screen.child(0), "OnTop").Size(5, 5).Image("", Color::Rgb(2, 1, 0));
    Element& back = Canvas("Back", 99);
    back.GetComponent<engine::ui::Canvas>()->sortingLayerName = "Back";
    square(back, "B", Color::Rgb(1, 0, 0));
    ui_testing::RecordingRenderer renderer(1080, 1920);
    ui.Draw(renderer);
    ASSERT_EQ(renderer.calls.size(), 1u) << "plain quads with no texture or clip change share one batch";
    std::vector<Color> order;
    // A plain quad has four vertices of one colour, so each fourth vertex stands for one quad.
    for (size_t i = 0; i < renderer.calls[0].vertices.size(); i += 4) order.push_back(renderer.calls[0].vertices[i].color);
    EXPECT_EQ(order, (std::vector<Color>{Color::Rgb(1, 0, 0), Color::Rgb(2, 0, 0), Color::Rgb(2, 1, 0), Color::Rgb(3, 0, 0)}));
}

TEST_F(CanvasTest, AGroupFadesEverythingBelowIt) {
    Element& root = Canvas("Screen");
    Element& panel = Build(root, "Panel").Size(100, 100).Image("", Color{1, 1, 1, 0.8f}).element();
    Build(panel, "Icon").Size(10, 10).Image();
    // The group sits on the panel itself and fades its own image too: 0.8 * 0.5 = 0.4. The icon is
    // opaque and becomes 0.5.
    panel.AddComponent<CanvasGroup>().alpha = 0.5f;
    ui_testing::RecordingRenderer renderer(1080, 1920);
    ui.Draw(renderer);
    ASSERT_EQ(renderer.calls.size(), 1u);
    EXPECT_FLOAT_EQ(renderer.calls[0].vertices[0].color.a, 0.4f);
    // Vertex 4 is the first one of the second quad, the icon.
    EXPECT_FLOAT_EQ(renderer.calls[0].vertices[4].color.a, 0.5f);
}

// A vertical list whose content is 800 units taller than its view, which is also the full scroll
// range. Rows record their number in clicked when they are pressed.
class ScrollTest : public ui_testing::UiTest {
protected:
    // A 600 x 400 view in the middle (x 240..840, y 760..1160) over content 600 x 1200, its top
    // at the view's top, with ten 100-tall rows.
    ScrollTest() {
        Element& root = Canvas("Screen");
        view = &Build(root, "View").Size(600, 400).Image("", Color::Rgb(9, 9, 9)).element();
        scroll = &view->AddComponent<ScrollRect>();
        scroll->horizontal = false;
        scroll->SetViewport(*view);
        // Anchored to the top edge with its pivot there, the content is at position 0 when
        // scrolled to the top, and its y grows as the list scrolls down.
        content = &Build(*view, "Content").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size(0, 1200).element();
        scroll->SetContent(*content);
        // The rows are placed downwards from the top, 100 apart, so twelve of them fill the 1200
        // of the content. The row number is also its red value.
        for (int i = 0; i < 12; ++i)
            Build(*content, "Row" + std::to_string(i)).Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size(0, 100).Pos(0, -100.f * i)
                .Image("", Color::Rgb(i, 0, 0))
                .Button([this, i] { clicked.push_back(i); });
    }
    Element* view;
    Element* content;
    ScrollRect* scroll;
    std::vector<int> clicked;
};

TEST_F(ScrollTest, ContentIsDrawnInsideTheViewportClip) {
    ui_testing::RecordingRenderer renderer(1080, 1920);
    ui.Draw(renderer);
    ASSERT_EQ(renderer.calls.size(), 2u) << "the view itself, then its clipped content";
    EXPECT_FALSE(renderer.calls[0].clip);
    ASSERT_TRUE(renderer.calls[1].clip);
    // The view's top is at 1160 with y up, which is 1920 - 1160 = 760 pixels from the top of the
    // screen.
    EXPECT_EQ(*renderer.calls[1].clip, (PixelRect{240, 1920 - 1160, 600, 400}));
    EXPECT_EQ(renderer.calls[1].vertices.size(), 4u * 4) << "rows 0 to 3 are in view; the rest are not sent";
}

TEST_F(ScrollTest, ContentOutsideTheViewCannotBeTapped) {
    // The point is 710 high and so below the view's lower edge at 760, although row 4 does lie
    // there.
    Tap({540, 1160 - 450});  // row 4 starts 400 below the view's top: out of view
    EXPECT_TRUE(clicked.empty());
    Tap({540, 1160 - 350});  // row 3
    EXPECT_EQ(clicked, std::vector<int>{3});
}

TEST_F(ScrollTest, NestedClipsIntersect) {
    // The offset of -50 pushes the inner mask past the view's left edge, so neither of the two
    // clips contains the other.
    Element& inner = Build(*content, "Inner").Anchor({0, 1}).Pivot({0, 1}).Size(100, 1000).Pos(-50, -50).element();
    inner.AddComponent<RectMask>();
    Build(inner, "Wide").Stretch().Image();
    ui_testing::RecordingRenderer renderer(1080, 1920);
    ui.Draw(renderer);
    // Inner spans x 190..290 and y 110..1110 of the canvas; the view x 240..840, y 760..1160.
    ASSERT_TRUE(renderer.calls.back().clip);
    // The overlap is x 240 to 290 and y 760 to 1110, which makes it 50 wide and 350 high, 810
    // pixels from the top.
    EXPECT_EQ(*renderer.calls.back().clip, (PixelRect{240, 1920 - 1110, 50, 1110 - 760}));
}

TEST_F(ScrollTest, DraggingScrollsAndTheEdgeSpringsBack) {
    // Without inertia the content stays where the finger leaves it, so the position can be
    // compared with the length of the drag.
    scroll->inertia = false;
    Drag({540, 900}, {540, 1100}, 10);
    EXPECT_NEAR(content->rect().anchoredPosition.y, 200, 0.01f);
    // The normalized position is 1 at the top and 0 at the bottom: 200 of 800 scrolled leaves
    // 0.75.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 200.f / 800, 1e-4f);
    // Pulled 300 past the top: it stretches less than the finger moved, then returns.
    Drag({540, 1100}, {540, 800}, 10);
    const float pulled = content->rect().anchoredPosition.y;
    EXPECT_LT(pulled, 0);
    // The drag goes 300 down from 200, which would end at -100 if the content followed the finger
    // all the way.
    EXPECT_GT(pulled, -100);
    // The way back takes time, so the spring gets 120 frames; it works even with inertia switched
    // off.
    Frames(120);
    EXPECT_NEAR(content->rect().anchoredPosition.y, 0, 0.5f);
}

TEST_F(ScrollTest, AFlingKeepsGoingAndSlowsDown) {
    // Inertia is left on here, and the quick drag of 200 in four steps gives the list its speed on
    // release.
    Drag({540, 800}, {540, 1000}, 4);
    const float released = content->rect().anchoredPosition.y;
    Frames(10);
    const float later = content->rect().anchoredPosition.y;
    EXPECT_GT(later, released + 20);
    EXPECT_GT(scroll->velocity.y, 0);
    Frames(600);
    // The speed must reach exactly 0 and not merely become small, so a resting list really counts
    // as still.
    EXPECT_EQ(scroll->velocity.y, 0);
    EXPECT_LE(content->rect().anchoredPosition.y, 800 + 0.5f) << "elastic bounds bring it back in";
}

TEST_F(ScrollTest, ASidewaysSwipeOnAVerticalListMovesTheHorizontalViewAroundIt) {
    // The list's view becomes a page on a strip that a horizontal pager moves.
    Element& outer = Build(*view->parent(), "Pager").Stretch().element();
    auto& paging = outer.AddComponent<ScrollRect>();
    paging.vertical = false;
    paging.inertia = false;
    // Without bounds nothing pulls the strip back, so it stays at the -200 where the drag puts it.
    paging.movementType = ScrollRect::Movement::Unrestricted;
    Element& strip = Build(outer, "Strip").Size(2160, 1920).element();
    paging.SetContent(strip);
    // The list now lies inside the pager, so a drag that starts on it could be meant for either of
    // the two.
    view->SetParent(strip);
    scroll->inertia = false;

    // The swipe goes 200 sideways and only 10 up, so the outer view takes it and the list ignores
    // even the small upward part.
    Drag({540, 900}, {340, 910}, 5);
    EXPECT_NEAR(strip.rect().anchoredPosition.x, -200, 0.01f);
    EXPECT_FLOAT_EQ(content->rect().anchoredPosition.y, 0) << "the list did not move";
    // Mostly upwards this time, so the same starting point now scrolls the list by the full 100.
    Drag({540, 900}, {530, 1000}, 5);
    EXPECT_NEAR(content->rect().anchoredPosition.y, 100, 0.01f);
}

TEST_F(ScrollTest, ClampedMovementNeverLeavesTheBounds) {
    scroll->movementType = ScrollRect::Movement::Clamped;
    Drag({540, 1100}, {540, 700}, 8);
    // The list starts at the top and is dragged 400 further down. Clamping allows no stretch, so
    // no frames are needed for a return.
    EXPECT_FLOAT_EQ(content->rect().anchoredPosition.y, 0);
}

TEST_F(ScrollTest, NormalizedPositionMovesTheContent) {
    // 0 means the bottom, where the content has moved up by 1200 - 400 = 800.
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(content->rect().anchoredPosition.y, 800);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(content->rect().anchoredPosition.y, 400);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.5f);
}

}  // namespace

#include "platform/render/render_system.h"

namespace {

TEST(CanvasScreen, FollowsTheRenderSystemsScreenAndSafeArea) {
    // The test uses a runtime of its own, so the screen size and safe area reach the canvas
    // through the render system and are not set on it directly.
    engine::Runtime rt(engine::RuntimeOptions{.echoLog = false});
    auto& render = rt.AddSubsystem<engine::RenderSystem>(nullptr, "");
    render.SetScreenSize(1440, 3120);
    render.SetSafeArea(144, 0);  // a notch of 144 pixels
    auto& ui = engine::ui::CanvasSystem::Of(rt);
    // The values are read only after a frame and a refresh, once the canvas has had the chance to
    // take over the new screen.
    rt.Step(1.f / 60);
    ui.Refresh();
    EXPECT_FLOAT_EQ(ui.canvasHeight(), 2340);
    const engine::Rect safe = ui.SafeAreaCanvas();
    // The notch is at the top: 144 pixels at 4/3 pixels per unit are 108 units, so the safe area
    // ends at 2232.
    EXPECT_FLOAT_EQ(safe.y + safe.height, 2340 - 108);
    EXPECT_EQ(rt.Get<engine::Input>().screenHeight(), 3120) << "window pixels flip with the same height";
}

}  // namespace
