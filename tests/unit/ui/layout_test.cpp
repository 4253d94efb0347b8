/*
 * Checks where layout groups put their children and what sizes they ask for. A test makes one
 * group centred on a 1080 x 1920 canvas, adds a layout component and children, and reads
 * placements or preferred sizes back in canvas units with y up. Placements are read after a
 * rebuild or a frame pass that follows the last change. Expected values are spelled out as sums of
 * edges, padding, sizes and spacing.
 */
#include <gtest/gtest.h>

#include "platform/ui/layout.h"
#include "ui_fixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

class LayoutTest : public ui_testing::UiTest {
protected:
    // Centres of the children in canvas units, after an immediate rebuild.
    std::vector<Vec2> Centres(Element& group) {
        // Finds the component by its base type, so it serves horizontal and vertical groups alike;
        // the element must already have one.
        group.GetComponent<LayoutGroup>()->Rebuild();
        std::vector<Vec2> out;
        for (const auto& child : group.children()) out.push_back(ui.PlacementOf(*child)->Center());
        return out;
    }
    // Centred on (540, 960): a size of {400, 100} covers x 340..740 and y 910..1010. Each call
    // makes a new canvas.
    Element& Group(Vec2 size) { return Build(Canvas("Screen"), "Group").Size(size.x, size.y).element(); }
    void Children(Element& parent, std::vector<Vec2> sizes) {
        for (size_t i = 0; i < sizes.size(); ++i) Build(parent, "C" + std::to_string(i)).Size(sizes[i].x, sizes[i].y);
    }
};

TEST_F(LayoutTest, AHorizontalGroupCentresThreeChildrenWithSpacing) {
    Element& g = Group({400, 100});
    auto& h = g.AddComponent<HorizontalLayoutGroup>();
    h.spacing = 5;
    h.childAlignment = TextAnchor::MiddleCenter;
    Children(g, {{50, 50}, {50, 50}, {50, 50}});
    // 160 wide in all, so it starts 120 in from the group's left edge at 340.
    const auto c = Centres(g);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_FLOAT_EQ(c[0].x, 540 - 55);
    EXPECT_FLOAT_EQ(c[1].x, 540);
    EXPECT_FLOAT_EQ(c[2].x, 540 + 55);
    for (const Vec2& p : c) EXPECT_FLOAT_EQ(p.y, 960);
}

struct AlignCase {
    TextAnchor anchor;
    // The centre of the first child in canvas units.
    float firstX, y;
};

class GroupAlignment : public LayoutTest, public testing::WithParamInterface<AlignCase> {};

TEST_P(GroupAlignment, PutsTheRowWhereTheAlignmentSays) {
    Element& g = Group({400, 100});  // x 340..740, y 910..1010
    auto& h = g.AddComponent<HorizontalLayoutGroup>();
    // Left, right, top and bottom, as the expected sums below use them. This leaves 370 x 80 of
    // the 400 x 100 group.
    h.padding = {10, 20, 5, 15};
    h.spacing = 10;
    h.childAlignment = GetParam().anchor;
    Children(g, {{40, 20}, {60, 40}});
    const auto c = Centres(g);
    EXPECT_FLOAT_EQ(c[0].x, GetParam().firstX);
    EXPECT_FLOAT_EQ(c[1].x, GetParam().firstX + 20 + 10 + 30);
    EXPECT_FLOAT_EQ(c[0].y, GetParam().y);
}

// In the middle case the row is 40 + 10 + 60 = 110 wide, so half of the spare 260 goes before it
// and the first centre is 500. Uneven padding moves the middle line to 965, not 960.
INSTANTIATE_TEST_SUITE_P(Layout, GroupAlignment,
                         testing::Values(AlignCase{TextAnchor::UpperLeft, 340 + 10 + 20, 1010 - 5 - 10},
                                         AlignCase{TextAnchor::LowerRight, 740 - 20 - 60 - 10 - 20, 910 + 15 + 10},
                                         AlignCase{TextAnchor::MiddleCenter, 340 + 10 + (370 - 110) / 2.f + 20, 910 + 15 + 40}));

TEST_F(LayoutTest, AVerticalGroupControllingSizesStretchesAndStacksFromTheTop) {
    Element& g = Group({300, 600});  // y 660..1260
    auto& v = g.AddComponent<VerticalLayoutGroup>();
    v.childControlWidth = v.childControlHeight = true;
    v.childForceExpandWidth = true;
    v.spacing = 10;
    Children(g, {{10, 10}, {10, 10}});
    auto& first = g.child(0)->AddComponent<LayoutElement>();
    first.preferredHeight = 100;
    auto& second = g.child(1)->AddComponent<LayoutElement>();
    second.preferredHeight = 50;
    second.flexibleHeight = 1;  // takes the rest
    v.Rebuild();
    const Rect a = ui.PlacementOf(*g.child(0))->rect, b = ui.PlacementOf(*g.child(1))->rect;
    EXPECT_FLOAT_EQ(a.width, 300);
    EXPECT_FLOAT_EQ(a.height, 100);
    EXPECT_FLOAT_EQ(a.y + a.height, 1260);
    // Of the 600, the preferred heights and the spacing use 160; the spare 440 is added to the
    // second child's 50, giving 490.
    EXPECT_FLOAT_EQ(b.height, 600 - 100 - 10);
    EXPECT_FLOAT_EQ(b.y, 660);
}

TEST_F(LayoutTest, PreferredSizesComeFromTextsAndNestedGroups) {
    // Far smaller than its content, which shows that the preferred sizes come from the children.
    Element& g = Group({10, 10});
    auto& h = g.AddComponent<HorizontalLayoutGroup>();
    h.childControlWidth = h.childControlHeight = true;
    h.padding = {4, 6, 0, 0};
    h.spacing = 8;
    Build(g, "Label").Text("abcde", 40);  // 100 x 48 with fixed measures
    Element& inner = Build(g, "Inner").element();
    auto& v = inner.AddComponent<VerticalLayoutGroup>();
    v.childControlWidth = v.childControlHeight = true;
    Build(inner, "Icon").With<LayoutElement>([](LayoutElement& e) {
        e.preferredWidth = 30;
        e.preferredHeight = 70;
    });
    EXPECT_FLOAT_EQ(h.Preferred(0), 4 + 100 + 8 + 30 + 6);
    // Across the row the tallest child decides: 70 from the nested icon against 48 from the label.
    EXPECT_FLOAT_EQ(h.Preferred(1), 70);
}

TEST_F(LayoutTest, AContentSizeFitterGrowsWithItsChildren) {
    Element& list = Group({300, 10});
    auto& v = list.AddComponent<VerticalLayoutGroup>();
    v.childControlHeight = true;
    v.spacing = 4;
    auto& fitter = list.AddComponent<ContentSizeFitter>();
    fitter.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 4; ++i) Build(list, "Row").With<LayoutElement>([](LayoutElement& e) { e.preferredHeight = 50; });
    RebuildLayout(list);
    EXPECT_FLOAT_EQ(ui.PlacementOf(list)->rect.height, 4 * 50 + 3 * 4);
    // A hidden row takes its spacing with it, so the height goes from 212 to 158.
    list.child(3)->SetActive(false);
    Frames(1);
    ui.Refresh();  // the frame pass keeps it up to date too
    EXPECT_FLOAT_EQ(ui.PlacementOf(list)->rect.height, 3 * 50 + 2 * 4);
}

TEST_F(LayoutTest, IgnoredAndInactiveChildrenTakeNoPlace) {
    Element& g = Group({400, 100});
    auto& h = g.AddComponent<HorizontalLayoutGroup>();
    h.childAlignment = TextAnchor::MiddleLeft;
    Children(g, {{50, 50}, {50, 50}, {50, 50}});
    g.child(0)->AddComponent<LayoutElement>().ignoreLayout = true;
    g.child(1)->SetActive(false);
    h.Rebuild();
    // Half its own width from the left edge, as if it were the only child.
    EXPECT_FLOAT_EQ(ui.PlacementOf(*g.child(2))->Center().x, 340 + 25);
}

}  // namespace
