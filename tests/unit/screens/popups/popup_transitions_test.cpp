/*
 * Steps popups frame by frame through opening and closing and compares positions, scales, colours
 * and callbacks with the expected timeline. Time passes only through the fixture's frame helpers,
 * at 60 frames a second, so an animation of 0.5 s is 30 frames and can be sampled at an exact
 * frame. The standard kinds move their panel vertically, while the irregular one scales it over a
 * sky with looping decorations. Closing has to take over from whatever still runs, call its action
 * once and leave no tween behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ui/button.h"
#include "popup_fixture.h"

using engine::Element;
using engine::Ref;
using popup_testing::KindName;
namespace ui = engine::ui;

namespace {

constexpr PopupKind kAllKinds[] = {PopupKind::Slide, PopupKind::FadeIn, PopupKind::Irregular};
// These two share the vertical drop and slide-out, so tests of panel height leave the irregular
// kind out.
constexpr PopupKind kStandardKinds[] = {PopupKind::Slide, PopupKind::FadeIn};

class PopupTransitions : public popup_testing::PopupTest {};

// The scale depends on height / width in three steps: 1 from 16:9 upwards, 0.9 from 1.6 upwards
// and 0.8 below that. For instance 2048 / 1536 is 1.33 and gives 0.8, while 1920 / 1200 is exactly
// 1.6 and gives 0.9. Both limits belong to the larger step, so the exact ratios and their
// neighbours one pixel shorter are tested.
TEST(ScreenShape, ScalesThePanelByTheScreensRatio) {
    struct Case {
        int width, height;
        float scale;
    };
    const Case cases[] = {
        {1080, 1920, 1.0f},  // 16:9 exactly
        {1080, 1919, 0.9f},  // just below 16:9
        {1080, 1728, 0.9f},  // 1.6 exactly
        {1080, 1727, 0.8f},  // just below 1.6
        {1080, 1620, 0.8f}, {1536, 2048, 0.8f}, {1200, 1920, 0.9f}, {1080, 2340, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const engine::Vec3 scale = ScreenShapeScale(c.width, c.height);
        EXPECT_FLOAT_EQ(scale.x, c.scale);
        EXPECT_FLOAT_EQ(scale.y, c.scale);
        EXPECT_FLOAT_EQ(scale.z, 1);
    }
}

TEST_F(PopupTransitions, EveryTransitionRestsItsPanelAtTheScreenShapeScale) {
    struct Case {
        int width, height;
        float scale;
    };
    const Case cases[] = {{1080, 1920, 1.0f}, {1080, 1728, 0.9f}, {1080, 1620, 0.8f}};
    for (const Case& c : cases)
        for (PopupKind kind : kAllKinds) {
            SCOPED_TRACE(std::string(KindName(kind)) + " on " + std::to_string(c.width) + "x" +
                         std::to_string(c.height));
            // The screen is set before Open, so the popup goes through its whole opening at the
            // shape under test.
            ui.SetScreen(c.width, c.height);
            PopupParts p = Open(kind);
            Seconds(1);
            const engine::Vec3 scale = p.panel->transform().localScale;
            EXPECT_FLOAT_EQ(scale.x, c.scale);
            EXPECT_FLOAT_EQ(scale.y, c.scale);
            EXPECT_FLOAT_EQ(scale.z, 1);
            p.root->Destroy();
            Frames(1);
        }
}

TEST_F(PopupTransitions, AStandardPanelDropsFromAboveWithAnOvershootAndEndsAtZero) {
    for (PopupKind kind : kStandardKinds) {
        SCOPED_TRACE(KindName(kind));
        // The panel's own height of 100 only shifts the start, 2048 + 100 = 2148. The drop ends at
        // 0 and not at 100, so a panel's vertical offset does not survive the opening.
        PopupParts p = Open(kind, [](PopupParts& parts) { parts.panel->transform().localPosition.y = 100; });
        auto& dim = *p.root->GetComponent<ui::Image>();
        // Already in the opening's start pose: the frame it was made in shows nothing at rest.
        EXPECT_FLOAT_EQ(p.panel->transform().localPosition.y, 2148);
        EXPECT_FLOAT_EQ(dim.color.a, 0);

        float lowest = 1e9f, previous = 2148;
        bool falling = true;
        for (int frame = 1; frame <= 30; ++frame) {
            Frames(1);
            const float y = p.panel->transform().localPosition.y;
            // Only frames 1 to 9 have to fall without a stop; later the overshoot turns round
            // below zero and the panel rises again.
            if (frame < 10 && y >= previous) falling = false;
            lowest = std::min(lowest, y);
            previous = y;
            // Frame 15 of 30 is half-way, so the layer should have half of its final alpha of 0.5.
            if (frame == 15) {
                EXPECT_NEAR(dim.color.a, 0.25f, 0.01f);
            }
        }
        EXPECT_TRUE(falling);
        EXPECT_LT(lowest, -20);  // OutBack goes past its place and comes back
        EXPECT_FLOAT_EQ(p.panel->transform().localPosition.y, 0);
        EXPECT_EQ(dim.color, engine::Color::Black().WithAlpha(0.5f));
        p.root->Destroy();
        Frames(1);
    }
}

// The order at the end of a closing is fixed: the action runs first, with the root still alive and
// not marked for destruction, and the popup goes within the next two frames. An action may
// therefore still read the popup's elements.
TEST_F(PopupTransitions, ClosePopupCallsTheActionOnceAtTheEndBeforeThePopupGoes) {
    struct Case {
        PopupKind kind;
        double seconds;
    };
    for (const Case& c :
         {Case{PopupKind::Slide, 0.5}, Case{PopupKind::FadeIn, 0.5}, Case{PopupKind::Irregular, 1.0}}) {
        SCOPED_TRACE(KindName(c.kind));
        PopupParts p = Open(c.kind);
        Seconds(1);
        const Ref<Element> root = p.root;
        int calls = 0;
        double calledAfter = -1;
        bool stillThere = false;
        const double start = Now();
        p.transition->ClosePopup([&] {
            ++calls;
            calledAfter = Now() - start;
            stillThere = root && !root->destroyPending();
        });
        // Stops one frame short, 29 frames for a closing of 0.5 s and 59 for one of 1.0 s, so that
        // an early call shows up before the single frame that must bring it.
        Seconds(c.seconds - 1.0 / 60);
        EXPECT_EQ(calls, 0);
        Frames(1);
        EXPECT_EQ(calls, 1);
        // One and a half frames of tolerance, 0.025 s, absorb the rounding of the start and end to
        // whole frames.
        EXPECT_NEAR(calledAfter, c.seconds, 1.5 / 60);
        EXPECT_TRUE(stillThere);
        Frames(2);
        EXPECT_FALSE(root);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(tweens.ActiveCount(), 0u);
    }
}

TEST_F(PopupTransitions, StandardClosingSlidesThePanelOutWithInBackAndOnlyTheSlideFadesTheLayer) {
    struct Case {
        PopupKind kind;
        float endAlpha;
    };
    // Both kinds end with the panel at 2048, but FadeIn leaves the layer at its open alpha of 0.5.
    for (const Case& c : {Case{PopupKind::Slide, 0.f}, Case{PopupKind::FadeIn, 0.5f}}) {
        SCOPED_TRACE(KindName(c.kind));
        PopupParts p = Open(c.kind);
        Seconds(1);
        auto& dim = *p.root->GetComponent<ui::Image>();
        bool finished = false;
        float panelY = 0, alpha = -1;
        // The end values are copied inside the action because the popup is destroyed soon after
        // it; by the time of the checks below the elements may no longer exist.
        p.transition->ClosePopup([&] {
            finished = true;
            panelY = p.panel->transform().localPosition.y;
            alpha = dim.color.a;
        });
        Seconds(0.1);
        EXPECT_LT(p.panel->transform().localPosition.y, 0);  // InBack first backs away
        Seconds(0.45);
        ASSERT_TRUE(finished);
        EXPECT_FLOAT_EQ(panelY, 2048);
        EXPECT_NEAR(alpha, c.endAlpha, 1e-4f);
    }
}

TEST_F(PopupTransitions, ClosingWhileOpeningTakesThePropertiesOver) {
    for (PopupKind kind : kStandardKinds) {
        SCOPED_TRACE(KindName(kind));
        PopupParts p = Open(kind);
        // Five of the opening's 30 frames, so the panel is still dropping when the closing starts.
        Frames(5);
        int calls = 0;
        float endY = 0;
        p.transition->ClosePopup([&] {
            ++calls;
            endY = p.panel->transform().localPosition.y;
        });
        Seconds(0.5);
        ASSERT_EQ(calls, 1);
        // An exact 2048 shows that the opening no longer writes the position; two tweens on the
        // same property would fight over it.
        EXPECT_FLOAT_EQ(endY, 2048);
        Frames(1);
        EXPECT_EQ(tweens.ActiveCount(), 0u);  // the drop died with the closing
    }

    PopupParts p = Open(PopupKind::Irregular);
    // The irregular panel starts to grow only after 0.25 s, so at 0.1 s its growth, the
    // decorations' fade-in and the float loop are all still to come and must be cancelled.
    Seconds(0.1);  // before the panel starts to grow
    auto* m = p.irregularManager;
    int calls = 0;
    m->ClosePopup([&] { ++calls; });
    float largest = 0, brightest = 0;
    size_t loops = 0;
    // Maxima are taken over 59 of the 60 closing frames because a short flicker would leave no
    // trace in the final state. The 60th frame, run after the checks, brings the callback.
    for (int i = 0; i < 59; ++i) {
        Frames(1);
        largest = std::max(largest, p.panel->transform().localScale.x);
        brightest = std::max(brightest, m->planet1->color.a);
        loops = std::max(loops, m->sequences.size());
    }
    EXPECT_FLOAT_EQ(largest, 0);  // no growth after the close
    EXPECT_LT(brightest, 0.01f);  // no fade-in either
    EXPECT_EQ(loops, 0u);         // nor a float loop
    Frames(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(PopupTransitions, ClosedBeforeItsFirstFrameThePopupStillGoesAndCallsBack) {
    for (PopupKind kind : kAllKinds) {
        SCOPED_TRACE(KindName(kind));
        PopupParts p = Open(kind);
        const Ref<Element> root = p.root;
        int calls = 0;
        // No frame has run since Open, so the closing must not rely on anything that the opening
        // sets up in its first frame.
        p.transition->ClosePopup([&] { ++calls; });
        Seconds(1.1);
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(root);
    }
}

// A popup whose button pays and closes, as the coin purchase or revive popups do.
TEST_F(PopupTransitions, ASecondTapWhileClosingRunsTheButtonsLogicOnce) {
    for (PopupKind kind : kAllKinds) {
        SCOPED_TRACE(KindName(kind));
        int pays = 0, closes = 0, lateCloses = 0;
        Element* button = nullptr;
        // The transition pointer is copied into the button's lambda, as parts is a reference that
        // is valid only during the fill callback. The counters can be captured by reference
        // because the popup is gone before they leave scope.
        PopupParts p = Open(kind, [&](PopupParts& parts) {
            button = &PopupButton(parts, "Pay", "Pay 100", kPopupGreen, {0, -200},
                                  [&pays, &closes, t = parts.transition] {
                                      ++pays;
                                      t->ClosePopup([&closes] { ++closes; });
                                  })
                          .element();
        });
        const Ref<Element> root = p.root;
        Seconds(1);
        TapOn(*button);
        EXPECT_EQ(pays, 1);
        EXPECT_TRUE(p.transition->closing());
        TapOn(*button);
        // Click goes straight to the button without passing through input, so the button itself
        // has to refuse it; a blocked tap alone would not prove that.
        button->GetComponent<ui::Button>()->Click();
        EXPECT_EQ(pays, 1);
        EXPECT_FALSE(button->GetComponent<ui::Button>()->IsInteractable());

        // A later ClosePopup is ignored together with its action: lateCloses stays 0 and the
        // action from the first tap still runs once.
        p.transition->ClosePopup([&lateCloses] { ++lateCloses; });
        Seconds(1.2);
        EXPECT_EQ(closes, 1);
        EXPECT_EQ(lateCloses, 0);
        EXPECT_FALSE(root);
    }
}

TEST_F(PopupTransitions, OnlyTheFirstClosePopupCounts) {
    for (PopupKind kind : kAllKinds) {
        SCOPED_TRACE(KindName(kind));
        PopupParts p = Open(kind);
        Seconds(1);
        int first = 0, second = 0;
        p.transition->ClosePopup([&first] { ++first; });
        p.transition->ClosePopup([&second] { ++second; });
        // 1.2 s is longer than the slowest closing of 1.0 s, so a second action that had merely
        // been queued would have time to show.
        Seconds(1.2);
        EXPECT_EQ(first, 1);
        EXPECT_EQ(second, 0);
    }
}

TEST_F(PopupTransitions, AFadeInPopupAlsoSwitchesOffTheButtonsItIsGivenElsewhere) {
    auto& outside = ui::Build(layer, "Elsewhere").Size(100, 100).Image().Button().Get<ui::Button>();
    PopupParts p = Open(PopupKind::FadeIn, [&](PopupParts& parts) {
        // The button is not inside the popup, so listing it in buttons is what ties it to the
        // closing. It is added in the fill callback, before the popup is created.
        parts.fadeInManager->buttons.push_back(&outside.element());
    });
    Seconds(1);
    EXPECT_TRUE(outside.IsInteractable());
    p.transition->ClosePopup();
    // No frame runs between the close and this check: the button is switched off within the call,
    // so even a tap in the same frame finds it dead.
    EXPECT_FALSE(outside.IsInteractable());
}

TEST_F(PopupTransitions, ButtonIconsWiggleOnlyWhenThePopupHasTopImages) {
    struct Sample {
        int frame;
        float degrees;
    };
    // Frames of 1/60 s: down to -20 by 0.05 s, up to +20 by 0.15 s, home by 0.3 s, still for
    // 3 s, then again.
    const Sample wiggling[] = {{3, -20}, {9, 20},  {12, 5},    {15, 20}, {18, 0},
                               {100, 0}, {198, 0}, {201, -20}, {207, 20}};
    for (bool withTopImage : {false, true}) {
        SCOPED_TRACE(withTopImage ? "with a top image" : "without top images");
        Element* icon = nullptr;
        Element* top = nullptr;
        PopupParts p = Open(PopupKind::FadeIn, [&](PopupParts& parts) {
            icon = PopupButton(parts, "Buy", "Buy", kPopupGreen, {0, -200}, {}, "Icons/coin")
                       .element()
                       .Find("Icon");
            if (withTopImage) top = &PopupTopImage(parts, "Icons/gift", {200, 200}).element();
        });
        ASSERT_NE(icon, nullptr);
        int frame = 0;
        for (const Sample& s : wiggling) {
            // Samples hold absolute frame numbers while Frames takes a step: going from sample 3
            // to sample 9 runs 6 frames.
            Frames(s.frame - frame);
            frame = s.frame;
            SCOPED_TRACE("frame " + std::to_string(frame));
            EXPECT_NEAR(icon->transform().localRotation, withTopImage ? s.degrees : 0, 0.01f);
            if (top) {
                EXPECT_FLOAT_EQ(top->transform().localRotation, 0);
            }
        }
        EXPECT_EQ(p.fadeInManager->wiggles().size(), withTopImage ? 1u : 0u);

        Frames(2);  // mid-wiggle
        // Frame 209 is 11 frames into the second wiggle, so the icon may be tilted when the
        // closing starts. The list of wiggles empties at once, and the icon must be straight three
        // frames later.
        p.transition->ClosePopup();
        EXPECT_TRUE(p.fadeInManager->wiggles().empty());
        Frames(3);
        EXPECT_FLOAT_EQ(icon->transform().localRotation, 0);
        // Lets the closing popup finish before the next case opens its own.
        Seconds(0.6);
    }
}

TEST_F(PopupTransitions, AFadeInTransitionRemovedFromItsPopupStopsTheWiggles) {
    Element* icon = nullptr;
    PopupParts p = Open(PopupKind::FadeIn, [&](PopupParts& parts) {
        icon =
            PopupButton(parts, "Buy", "Buy", kPopupGreen, {0, -200}, {}, "Icons/coin").element().Find("Icon");
        PopupTopImage(parts, "Icons/gift", {200, 200});
    });
    Seconds(1);
    // Destroys only the transition component. The popup's elements stay, so the icon can still be
    // read afterwards.
    p.fadeInManager->Destroy();
    Frames(1);
    // 60 + 1 + 144 = 205 frames since opening, inside the second wiggle that would run from frame
    // 198 to 216.
    Seconds(2.4);  // where the next wiggle would be under way
    EXPECT_FLOAT_EQ(icon->transform().localRotation, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(PopupTransitions, AnIrregularPopupGrowsOverItsSkyFromAboveTheCentre) {
    PopupParts p = Open(PopupKind::Irregular);
    auto* m = p.irregularManager;
    // About 147 units. The lift is there before the first frame, on the panel as well as on the
    // root.
    const float lift = 980 / 6.666f;
    EXPECT_NEAR(p.panel->rect().anchoredPosition.y, lift, 1e-3f);
    EXPECT_NEAR(p.root->rect().anchoredPosition.y, lift, 1e-3f);
    EXPECT_FLOAT_EQ(p.panel->transform().localScale.x, 0);
    EXPECT_FLOAT_EQ(m->blackBackground->color.a, 0);

    // The opening has two halves of 15 frames: first the sky becomes opaque, then the panel grows
    // and the decorations appear together. Six frames into the second half the scale is 6 / 15 =
    // 0.4, so the growth is linear.
    Seconds(0.25);
    EXPECT_FLOAT_EQ(m->blackBackground->color.a, 1);
    EXPECT_NEAR(p.panel->transform().localScale.x, 0, 1e-4f);  // it waits for the sky
    for (auto* d : m->Decorations()) EXPECT_NEAR(d->color.a, 0, 1e-4f);
    Frames(6);
    EXPECT_NEAR(p.panel->transform().localScale.x, 0.4f, 1e-3f);
    Frames(9);
    EXPECT_FLOAT_EQ(p.panel->transform().localScale.x, 1);
    for (auto* d : m->Decorations()) EXPECT_FLOAT_EQ(d->color.a, 1);
    EXPECT_EQ(m->blackBackground->color, engine::Color::White());
}

TEST_F(PopupTransitions, IrregularDecorationsSpinDriftAndTwinkleEachAtItsOwnPace) {
    PopupParts p = Open(PopupKind::Irregular);
    auto* m = p.irregularManager;
    // The rest height is read before any frame runs, because the float loop later moves the same
    // value.
    const float rest = p.panel->rect().anchoredPosition.y;
    float lowestStar = 1, highestFloat = rest;
    Seconds(0.5);  // opened
    for (int i = 30; i < 600; ++i) {
        Frames(1);
        // Only entries 2 to 7 of Decorations() are followed for twinkling; the two planets are
        // checked for their drift further down.
        for (size_t s = 2; s < 8; ++s) lowestStar = std::min(lowestStar, m->Decorations()[s]->color.a);
        highestFloat = std::max(highestFloat, p.panel->rect().anchoredPosition.y);
    }
    // 9.5 s of turning after the half-second pause, one clockwise turn every 30 to 60 s.
    std::vector<float> rotations;
    for (auto* d : m->Decorations()) {
        const float r = d->element().transform().localRotation;
        // Clockwise turns count as negative degrees. In 9.5 s the fastest pace gives -360 x 9.5 /
        // 30 = -114 and the slowest -57, with half a degree of slack on either side.
        EXPECT_GE(r, -360 * 9.5f / 30 - 0.5f);
        EXPECT_LE(r, -360 * 9.5f / 60 + 0.5f);
        rotations.push_back(r);
    }
    std::sort(rotations.begin(), rotations.end());
    // std::unique only drops equal neighbours, hence the sort. If nothing is dropped, no two
    // decorations share the same angle and so the same pace.
    EXPECT_EQ(std::unique(rotations.begin(), rotations.end()), rotations.end());
    for (auto* planet : {m->planet1.get(), m->planet2.get()}) {
        const engine::Vec2 at = planet->element().rect().anchoredPosition;
        EXPECT_LT(at.x, 0);  // on the first leg, towards (-100, -100)
        EXPECT_FLOAT_EQ(at.x, at.y);
    }
    EXPECT_LT(lowestStar, 0.9f);
    EXPECT_GE(lowestStar, 0.25f);
    EXPECT_GT(highestFloat, rest + 30);
    EXPECT_LE(highestFloat, rest + 50.01f);
    // Counts the loops that are still active, all held in the list that ClosePopup empties.
    EXPECT_EQ(std::count_if(m->sequences.begin(), m->sequences.end(), [](auto& s) { return s.IsActive(); }),
              17);
}

TEST_F(PopupTransitions, ClosingAnIrregularPopupStopsEveryLoopAndFlashesTheLastStar) {
    PopupParts p = Open(PopupKind::Irregular);
    auto* m = p.irregularManager;
    Seconds(5);
    const auto decorations = m->Decorations();
    std::vector<float> rotations;
    std::vector<engine::Vec2> places;
    for (auto* d : decorations) {
        rotations.push_back(d->element().transform().localRotation);
        places.push_back(d->element().rect().anchoredPosition);
    }
    // The panel is caught at whatever height the float has reached; the closing must leave it
    // there and not move it back to rest.
    const float floatY = p.panel->rect().anchoredPosition.y;
    Element& star = m->finalStar->element();
    double calledAfter = -1;
    const double start = Now();
    m->ClosePopup([&] { calledAfter = Now() - start; });
    // The loops are dropped within the call itself, which is why the places and angles recorded
    // just before it can be compared exactly afterwards.
    EXPECT_TRUE(m->sequences.empty());

    // The closing runs in quarters of a second. By 0.25 s the panel and decorations are gone, by
    // 0.5 s the last star has full size and by 0.75 s it has shrunk to nothing over a sky that is
    // still opaque. The action follows at about 1.0 s; until then calledAfter keeps its -1.
    Seconds(0.25);
    EXPECT_FLOAT_EQ(p.panel->transform().localScale.x, 0);
    for (auto* d : decorations) EXPECT_FLOAT_EQ(d->color.a, 0);
    Seconds(0.25);
    EXPECT_FLOAT_EQ(star.transform().localScale.x, 1);
    for (size_t i = 0; i < decorations.size(); ++i) {
        EXPECT_FLOAT_EQ(decorations[i]->element().transform().localRotation, rotations[i]);
        EXPECT_EQ(decorations[i]->element().rect().anchoredPosition, places[i]);
    }
    EXPECT_FLOAT_EQ(p.panel->rect().anchoredPosition.y, floatY);
    Seconds(0.25);
    EXPECT_FLOAT_EQ(star.transform().localScale.x, 0);
    EXPECT_FLOAT_EQ(m->blackBackground->color.a, 1);
    EXPECT_LT(calledAfter, 0);
    Seconds(0.25);
    EXPECT_NEAR(calledAfter, 1.0, 1.5 / 60);
    Frames(1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(PopupTransitions, AnIrregularTransitionDestroyedAnotherWayStopsItsLoops) {
    PopupParts p = Open(PopupKind::Irregular);
    Seconds(3);
    Element& planet = p.irregularManager->planet1->element();
    // No ClosePopup here: destroying the component has to stop the loops on its own. The planet's
    // element outlives it, so its angle can be compared over the next two seconds.
    p.irregularManager->Destroy();
    Frames(1);
    const float rotation = planet.transform().localRotation;
    Seconds(2);
    EXPECT_FLOAT_EQ(planet.transform().localRotation, rotation);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

}  // namespace
