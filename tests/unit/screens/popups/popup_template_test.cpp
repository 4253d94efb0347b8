/*
 * Opens popups through the fixture and checks what the shared skeleton gives them: a dimming root
 * over the screen, a resting panel, a working close button, blocked taps and a normalised scale. A
 * case that depends on the popup kind loops over kinds in one running fixture, so a popup has to
 * be gone before the next one opens. The second of frames after Open lets the opening finish
 * before positions are read or taps are sent.
 */
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "popup_fixture.h"

using engine::Element;
using engine::Ref;
using engine::Vec2;
using popup_testing::KindName;
namespace ui = engine::ui;

namespace {

constexpr PopupKind kAllKinds[] = {PopupKind::Slide, PopupKind::FadeIn, PopupKind::Irregular};

class PopupTemplates : public popup_testing::PopupTest {
  protected:
    // The element's rectangle on the canvas, for unrotated elements.
    engine::Rect OnCanvas(const Element& e) {
        // Fatal gtest assertions need a void function, so a missing placement is recorded as a
        // failure and an empty rectangle returned before anything is dereferenced.
        auto placement = ui.PlacementOf(e);
        EXPECT_TRUE(placement);
        if (!placement) return {};
        const Vec2 a = placement->toCanvas.Apply(placement->rect.min()),
                   b = placement->toCanvas.Apply(placement->rect.max());
        return {a.x, a.y, b.x - a.x, b.y - a.y};
    }
};

TEST_F(PopupTemplates, TheDimmingRootCoversTheScreenAndHoldsThePanelWhereTheTransitionLeavesIt) {
    for (PopupKind kind : kAllKinds) {
        SCOPED_TRACE(KindName(kind));
        PopupParts p = Open(kind);
        Seconds(1);
        const engine::Rect dim = OnCanvas(*p.root);
        // Inequalities, because the root may reach past the screen edges but must not leave a
        // strip uncovered.
        EXPECT_LE(dim.x, 0);
        EXPECT_LE(dim.y, 0);
        EXPECT_GE(dim.x + dim.width, 1080);
        EXPECT_GE(dim.y + dim.height, 1920);
        // Standard panels rest in the middle; the irregular one a sixth of its height above.
        const float above = kind == PopupKind::Irregular ? 980 / 6.666f : 0;
        EXPECT_NEAR(OnCanvas(*p.panel).center().x, 540, 0.01f);
        if (kind == PopupKind::Irregular) {
            // It floats up to 50 units above its rest height.
            EXPECT_GE(OnCanvas(*p.panel).center().y, 960 + above - 0.01f);
            EXPECT_LE(OnCanvas(*p.panel).center().y, 960 + above + 50.01f);
        } else {
            EXPECT_NEAR(OnCanvas(*p.panel).center().y, 960, 0.01f);
        }
        EXPECT_TRUE(p.panel->IsDescendantOf(*p.root));

        // A Ref tests false once its element is gone, so both are taken before Destroy to show
        // that the panel goes with its root.
        const Ref<Element> root = p.root, panel = p.panel;
        p.root->Destroy();
        Frames(1);
        EXPECT_FALSE(root);
        EXPECT_FALSE(panel);
    }
}

TEST_F(PopupTemplates, AnIrregularSkeletonHasEveryDecorationAndAHiddenLastStar) {
    PopupParts p = Open(PopupKind::Irregular);
    auto* m = p.irregularManager;
    for (auto* d : m->Decorations()) {
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->element().IsDescendantOf(*p.root));
    }
    ASSERT_TRUE(m->finalStar);
    EXPECT_FLOAT_EQ(m->finalStar->element().transform().localScale.x, 0);
    EXPECT_EQ(&m->blackBackground->element(), p.root);
}

TEST_F(PopupTemplates, TheCloseButtonClosesThePopupByItself) {
    struct Case {
        PopupKind kind;
        double closing;
    };
    for (const Case& c :
         {Case{PopupKind::Slide, 0.5}, Case{PopupKind::FadeIn, 0.5}, Case{PopupKind::Irregular, 1.0}}) {
        SCOPED_TRACE(KindName(c.kind));
        Element* close = nullptr;
        // The close button has to be added inside the fill callback, which runs while the template
        // is being built.
        PopupParts p = Open(c.kind, [&](PopupParts& parts) { close = &PopupCloseButton(parts).element(); });
        const Ref<Element> root = p.root;
        Seconds(1);
        TapOn(*close);
        EXPECT_TRUE(p.transition->closing());
        Seconds(c.closing);
        EXPECT_FALSE(root);
    }
}

TEST_F(PopupTemplates, TapsOnTheDimmingLayerDoNotReachTheScreenBehind) {
    int clicks = 0;
    ui::Build(layer, "ScreenButton").Anchor({0.5f, 0}).Size(400, 150).Pos(0, 100).Image().Button([&clicks] {
        ++clicks;
    });
    // The first tap proves that the button can be hit; without it an unchanged count under a popup
    // would prove nothing.
    Tap({540, 100});
    ASSERT_EQ(clicks, 1);
    for (PopupKind kind : kAllKinds) {
        SCOPED_TRACE(KindName(kind));
        PopupParts p = Open(kind);
        Seconds(1);
        Tap({540, 100});
        EXPECT_EQ(clicks, 1);
        p.root->Destroy();
        Frames(1);
    }
}

TEST_F(PopupTemplates, AnOpenedPopupStandsAtScaleOneAndMayBeSortedOnItsOwnCanvas) {
    // The template halves the scale after BuildPopup, so the scale of one read below must have
    // been set after the template ran.
    const engine::Template shrunk{"Shrunk", [](Element& root) {
                                      BuildPopup(root);
                                      root.transform().localScale = {0.5f, 0.5f, 1};
                                  }};
    Element& plain = OpenPopup(shrunk, layer);
    EXPECT_EQ(plain.transform().localScale, (engine::Vec3{1, 1, 1}));
    EXPECT_EQ(plain.GetComponent<ui::Canvas>(), nullptr);

    // Naming a sorting layer and order gives the root its own canvas; the plain call above adds
    // none.
    Element& sorted = OpenPopup(shrunk, layer, "Popups", 7);
    auto* canvas = sorted.GetComponent<ui::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->overrideSorting);
    EXPECT_EQ(canvas->sortingLayerName, "Popups");
    EXPECT_EQ(canvas->sortingOrder, 7);
}

}  // namespace
