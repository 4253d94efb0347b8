/*
 * Exercises single tweens: their timing, easing, loops, callbacks and early ends, and the
 * ready-made moves, scales, rotations and shakes. A test starts a tween on the fixture's element
 * or on a small component, advances the runtime in fixed frames and compares the value with one
 * worked out by hand. Tweens read their start value when they start, so tests that chain several
 * on one property depend on where the previous one left it. Destroying an object takes effect at
 * the end of a frame, which several expected values include. The easing curves are also checked on
 * their own, without a runtime.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/tween/element_tweens.h"
#include "platform/tween/tween.h"
#include "support/runtime_fixture.h"

using engine::Color;
using engine::Ease;
using engine::Element;
using engine::LoopType;
using engine::Rect;
using engine::Tween;
using engine::Vec2;
using engine::Vec3;

namespace {

// Stands in for an interface or camera component with a tweened field.
struct Viewport : engine::Component {
    // Tests move y from 0.5 to 0.25, so half way is 0.375.
    Rect rect{0, 0.5f, 1, 0.5f};
    Color tint = Color::White();
};

}  // namespace

// The runtime comes from the base class; each test gets a new one with its own tween system, so an
// active count of 0 covers everything the test started.
class Tweens : public testing_support::RuntimeTest {
protected:
    Tweens() : tweens(rt.AddSubsystem<engine::TweenSystem>()), e(rt.CreateElement("e")) {}

    // Frames of 0.1 s, so that times in the tests are whole frames.
    void Run(double seconds) { rt.RunFrames(static_cast<int>(std::lround(seconds / 0.1)), 0.1f); }
    float X() const { return e.transform().localPosition.x; }

    engine::TweenSystem& tweens;
    Element& e;
};

TEST_F(Tweens, MovesFrameByFrameAndLandsExactlyOnTheEnd) {
    int completions = 0;
    Tween t = engine::DoLocalMoveX(e, 10, 1).OnComplete([&] { ++completions; });
    EXPECT_FLOAT_EQ(X(), 0);  // nothing moves before the first frame
    Run(0.3);
    // No ease is set, and three of ten frames give exactly three tenths of the way, so the default
    // curve is linear.
    EXPECT_NEAR(X(), 3, 1e-4);
    EXPECT_TRUE(t.IsActive());
    Run(0.7);
    // The end value is compared more tightly than the value on the way: the last step must land on
    // the end itself, whatever error the summed frame times carry.
    EXPECT_FLOAT_EQ(X(), 10);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.IsActive());
    // Another second shows that a finished tween neither completes again nor stays in the system.
    Run(1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(Tweens, ReadsItsStartValueWhenItStartsAfterItsDelay) {
    int starts = 0;
    engine::DoLocalMoveX(e, 10, 1).SetDelay(1).OnStart([&] { ++starts; });
    Run(0.5);
    // The new value is set after the tween was made but before it starts, so it can only count if
    // the start value is read late.
    e.transform().localPosition.x = 4;  // moved by something else while the tween waits
    Run(0.4);
    EXPECT_EQ(starts, 0);
    EXPECT_FLOAT_EQ(X(), 4);
    Run(0.6);
    EXPECT_EQ(starts, 1);
    // At 1.5 s the tween is half way from 4 to 10. Had it read its start when it was made, it
    // would be half way from 0 and show 5.
    EXPECT_NEAR(X(), 7, 1e-4);
}

TEST_F(Tweens, OutBackOvershootsTheEndAndSettlesOnIt) {
    engine::DoLocalMoveX(e, 10, 1).SetEase(Ease::OutBack);
    float highest = 0;
    for (int frame = 0; frame < 10; ++frame) {
        Run(0.1);
        // The peak lies between start and end, so it has to be caught frame by frame; the final
        // position alone would not show it.
        highest = std::max(highest, X());
    }
    EXPECT_GT(highest, 10.5f);
    EXPECT_FLOAT_EQ(X(), 10);
}

// One curve and whether it is expected to leave the range 0 to 1 at the bottom, at the top, or
// both.
struct EaseCase {
    Ease ease;
    bool dipsBelowZero;
    bool passesOne;
};

TEST(Ease, EveryCurveRunsFromZeroToOneAndLeavesTheRangeOnlyWhereItShould) {
    const EaseCase cases[] = {
        {Ease::Linear, false, false},    {Ease::InQuad, false, false},     {Ease::OutQuad, false, false},
        {Ease::InOutQuad, false, false}, {Ease::InCubic, false, false},    {Ease::OutCubic, false, false},
        {Ease::InOutCubic, false, false}, {Ease::InSine, false, false},    {Ease::OutSine, false, false},
        {Ease::InOutSine, false, false}, {Ease::InBack, true, false},      {Ease::OutBack, false, true},
        {Ease::InOutBack, true, true},   {Ease::InBounce, false, false},   {Ease::OutBounce, false, false},
        {Ease::InOutBounce, false, false}, {Ease::InElastic, true, false}, {Ease::OutElastic, false, true},
        {Ease::InOutElastic, true, true},
    };
    for (const EaseCase& c : cases) {
        // The number of the enum value tells which curve a failure belongs to.
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(engine::Evaluate(c.ease, 0), 0, 1e-5);
        EXPECT_NEAR(engine::Evaluate(c.ease, 1), 1, 1e-5);
        // Starting from the range itself means that a curve which stays inside leaves both values
        // untouched.
        float low = 0, high = 1;
        for (int i = 0; i <= 1000; ++i) {
            const float v = engine::Evaluate(c.ease, i / 1000.f);
            low = std::min(low, v);
            high = std::max(high, v);
        }
        // The margin of 0.001 keeps rounding near the ends from counting as leaving the range.
        EXPECT_EQ(low < -1e-3f, c.dipsBelowZero);
        EXPECT_EQ(high > 1 + 1e-3f, c.passesOne);
    }
}

TEST(Ease, CurvesHaveTheirShape) {
    // At one half, the square gives 0.25 and its mirrored form 1 - 0.25 = 0.75. The mirrored cube
    // further down gives 1 - 0.125 = 0.875.
    EXPECT_NEAR(engine::Evaluate(Ease::InQuad, 0.5f), 0.25f, 1e-6);
    EXPECT_NEAR(engine::Evaluate(Ease::OutQuad, 0.5f), 0.75f, 1e-6);
    EXPECT_NEAR(engine::Evaluate(Ease::InOutSine, 0.5f), 0.5f, 1e-6);
    EXPECT_NEAR(engine::Evaluate(Ease::OutCubic, 0.5f), 0.875f, 1e-6);
    // The first hop of a bounce lands on the floor at 1 / 2.75.
    EXPECT_NEAR(engine::Evaluate(Ease::OutBounce, 1 / 2.75f), 1, 1e-5);
}

TEST_F(Tweens, KillStopsWhereItIsWithoutCompletingUnlessAskedTo) {
    int completions = 0;
    Tween killed = engine::DoLocalMoveX(e, 10, 1).OnComplete([&] { ++completions; });
    Run(0.4);
    killed.Kill();
    Run(1);
    EXPECT_NEAR(X(), 4, 1e-4);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(killed.IsActive());

    // This tween starts from 4, where the killed one stopped.
    Tween completed = engine::DoLocalMoveX(e, -10, 1).OnComplete([&] { ++completions; });
    Run(0.2);
    // Killing with true jumps to the end value and fires the completion; plain Kill above did
    // neither.
    completed.Kill(true);
    EXPECT_FLOAT_EQ(X(), -10);
    EXPECT_EQ(completions, 1);
    // The handle now belongs to a finished tween, so a second call must not count another
    // completion.
    completed.Kill(true);
    Run(1);
    EXPECT_EQ(completions, 1);
}

TEST_F(Tweens, KillingAnEndlessTweenWithCompleteEndsItsCurrentCycle) {
    int completions = 0;
    Tween t = engine::DoLocalMoveX(e, 10, 1).SetLoops(-1).OnComplete([&] { ++completions; });
    Run(2.5);
    // There is no last cycle to jump to, so the end of the third cycle, half done at 2.5 s, is
    // used.
    t.Kill(true);
    EXPECT_FLOAT_EQ(X(), 10);
    EXPECT_EQ(completions, 1);
}

TEST_F(Tweens, TweenOfADestroyedElementDiesWithoutCallbacks) {
    Element& doomed = rt.CreateElement("doomed");
    int updates = 0, completions = 0;
    Tween t = engine::DoLocalMoveX(doomed, 10, 1).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completions; });
    Run(0.3);
    // Counting updates around the destroying frame separates the one that is still allowed from
    // those that must not come.
    const int updatesBefore = updates;
    doomed.Destroy();  // gone at the end of the next frame
    Run(0.1);
    const int updatesAtDestroy = updates;
    Run(1);
    EXPECT_EQ(updatesAtDestroy, updatesBefore + 1);  // it runs on in the frame of the Destroy call
    EXPECT_EQ(updates, updatesAtDestroy);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    t.Kill(true);  // a handle to a dead tween stays harmless
    EXPECT_EQ(completions, 0);
}

TEST_F(Tweens, ValueTweenOfADestroyedComponentNeverTouchesIt) {
    auto& view = e.AddComponent<Viewport>();
    int completions = 0;
    // Getter and setter hold the component by reference, so they may run only while it exists.
    // Passing view as the first argument ties the tween's life to it.
    engine::To(view, [&view] { return view.rect; }, [&view](Rect r) { view.rect = r; }, Rect{0, 0.25f, 1, 0.5f}, 1)
        .OnComplete([&] { ++completions; });
    Run(0.5);
    EXPECT_NEAR(view.rect.y, 0.375f, 1e-5);
    // Only the component goes; its element stays alive, so the tween cannot rely on the element to
    // tell it to stop.
    view.Destroy();
    Run(1);  // under the address sanitizer, any touch of the freed component fails here
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(Tweens, GenericTweensCoverColoursAndRectangles) {
    auto& view = e.AddComponent<Viewport>();
    // Two tweens on one component run side by side because they write different fields, one for 1
    // s and the other for 2 s.
    engine::To(view, [&view] { return view.tint; }, [&view](Color c) { view.tint = c; }, Color::White().WithAlpha(0), 1);
    engine::To(view, [&view] { return view.rect; }, [&view](Rect r) { view.rect = r; }, Rect{0, 0.25f, 1, 0.5f}, 2);
    Run(0.5);
    EXPECT_NEAR(view.tint.a, 0.5f, 1e-5);
    // White and its transparent form differ only in alpha, so red must stay at 1 throughout.
    EXPECT_FLOAT_EQ(view.tint.r, 1);
    Run(1.5);
    EXPECT_FLOAT_EQ(view.tint.a, 0);
    EXPECT_EQ(view.rect, (Rect{0, 0.25f, 1, 0.5f}));
}

TEST_F(Tweens, ScaledTimeFollowsTheClockAndUnscaledTimeDoesNot) {
    Element& other = rt.CreateElement("other");
    engine::DoLocalMoveX(e, 10, 1);
    engine::DoLocalMoveX(other, 10, 1).SetUnscaledTime();
    rt.clock().timeScale = 0.5f;
    // Ten frames of 0.1 s count as 0.5 s of scaled time, so one tween is half done while the
    // unscaled one has finished.
    Run(1);
    EXPECT_NEAR(X(), 5, 1e-4);
    EXPECT_FLOAT_EQ(other.transform().localPosition.x, 10);
    rt.clock().timeScale = 0;  // a paused game still runs its unscaled menus
    Run(1);
    EXPECT_NEAR(X(), 5, 1e-4);
}

TEST_F(Tweens, YoyoLoopsPlayEverySecondCycleBackwards) {
    int completions = 0;
    engine::DoLocalMoveX(e, 10, 1).SetLoops(3, LoopType::Yoyo).SetEase(Ease::InQuad).OnComplete([&] { ++completions; });
    Run(0.5);
    EXPECT_NEAR(X(), 2.5f, 1e-4);  // eased on the way out ...
    Run(1);
    EXPECT_NEAR(X(), 2.5f, 1e-4);  // ... and mirrored on the way back
    // At 1.9 s the way back has 0.1 s left, and the curve gives 0.1 * 0.1 = 0.01 of 10. Easing the
    // return afresh from 10 down to 0 would give 1.9 here instead.
    Run(0.4);
    EXPECT_NEAR(X(), 0.1f, 1e-4);
    Run(1.1);
    // An odd number of cycles ends on a forward one, so the final value is the end and not the
    // start.
    EXPECT_FLOAT_EQ(X(), 10);  // three cycles end out, not home
    EXPECT_EQ(completions, 1);
}

TEST_F(Tweens, RestartLoopsJumpBackToTheStart) {
    engine::DoLocalMoveX(e, 10, 1).SetLoops(2);
    Run(0.9);
    EXPECT_NEAR(X(), 9, 1e-4);
    // The total of 1.1 s is 0.1 s into the second cycle, so x has gone from 9 back to 1.
    Run(0.2);
    EXPECT_NEAR(X(), 1, 1e-4);
    Run(1);
    EXPECT_FLOAT_EQ(X(), 10);
}

TEST_F(Tweens, RelativeEndsAndFromValues) {
    e.transform().localPosition.x = 5;
    // A relative end is added to the start value: 5 + 2 = 7. The tweens below build on that 7.
    engine::DoLocalMoveX(e, 2, 1).SetRelative();
    Run(1);
    EXPECT_FLOAT_EQ(X(), 7);

    // From swaps the roles: the given 100 becomes the start and the current 7 the end, so half way
    // is (100 + 7) / 2 = 53.5.
    engine::DoLocalMoveX(e, 100, 1).From();
    EXPECT_FLOAT_EQ(X(), 100);  // a from-tween jumps at once
    Run(0.5);
    EXPECT_NEAR(X(), 53.5f, 1e-3);
    Run(0.5);
    EXPECT_FLOAT_EQ(X(), 7);

    // With true the value is an offset from the current position, so the tween starts at 7 - 3 = 4
    // and returns to 7.
    engine::DoLocalMoveX(e, -3, 1).From(true);
    EXPECT_FLOAT_EQ(X(), 4);
    Run(1);
    EXPECT_FLOAT_EQ(X(), 7);
}

TEST_F(Tweens, PauseHoldsItAndPlayGoesOn) {
    Tween t = engine::DoLocalMoveX(e, 10, 1);
    Run(0.3);
    t.Pause();
    // A paused tween remains active, so the two states have to be asked for separately.
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    Run(1);
    EXPECT_NEAR(X(), 3, 1e-4);
    t.Play();
    // Time spent paused does not count: 0.3 s before and 0.2 s after make half of the move.
    Run(0.2);
    EXPECT_NEAR(X(), 5, 1e-4);
    EXPECT_TRUE(t.IsPlaying());
}

TEST_F(Tweens, KillTweensOfFindsOnlyThatTargetsTweens) {
    Element& other = rt.CreateElement("other");
    int completions = 0;
    engine::DoLocalMoveX(e, 10, 1).OnComplete([&] { ++completions; });
    engine::DoScale(e, 2, 1);
    Tween kept = engine::DoLocalMoveX(other, 10, 1);
    Run(0.5);
    // The count covers both the move and the scale on e; the tween of the other element is left
    // alone.
    EXPECT_EQ(engine::KillTweensOf(e), 2);
    Run(1);
    EXPECT_NEAR(X(), 5, 1e-4);
    EXPECT_EQ(completions, 0);
    EXPECT_FLOAT_EQ(other.transform().localPosition.x, 10);

    engine::DoLocalMoveX(e, 20, 1).OnComplete([&] { ++completions; });
    Run(0.1);
    // Passing true finishes the tween it finds, so x jumps to 20 and the completion fires.
    EXPECT_EQ(engine::KillTweensOf(e, true), 1);
    EXPECT_FLOAT_EQ(X(), 20);
    EXPECT_EQ(completions, 1);
}

TEST_F(Tweens, SetTargetTiesATweenToAnotherObjectToo) {
    Element& owner = rt.CreateElement("owner");
    float value = 0;
    // The lambdas write a local variable and name no object, so SetTarget is the only link to the
    // owner.
    engine::To(nullptr, [&] { return value; }, [&](float v) { value = v; }, 1.f, 1).SetTarget(owner);
    Run(0.5);
    EXPECT_EQ(engine::KillTweensOf(owner), 1);
    engine::To(nullptr, [&] { return value; }, [&](float v) { value = v; }, 1.f, 1).SetTarget(owner);
    owner.Destroy();
    Run(1);
    // The first tween left the value at 0.5. The second starts there and covers a tenth of the
    // remaining 0.5 before the owner goes.
    EXPECT_NEAR(value, 0.55f, 1e-4);  // one frame more, then gone with its target
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(Tweens, CallbacksMayMakeAndKillTweensWhileTheSystemSteps) {
    Element& other = rt.CreateElement("other");
    // The victim is made first and steps before the tween that kills it, so it still reaches 5 in
    // the frame of the kill.
    Tween second, victim = engine::DoLocalMoveX(other, 10, 1);
    int secondDone = 0;
    engine::DoLocalMoveX(e, 10, 0.5f).OnComplete([&] {
        victim.Kill();
        // A tween made during the step is active at once but does not move until the next frame,
        // which is why it ends exactly 0.5 s later.
        second = engine::DoLocalMoveX(e, 0, 0.5f).OnComplete([&] { ++secondDone; });
        EXPECT_TRUE(second.IsActive());
    });
    Run(0.5);
    EXPECT_FLOAT_EQ(X(), 10);  // the new tween starts with the next frame
    EXPECT_NEAR(other.transform().localPosition.x, 5, 1e-4);
    Run(0.5);
    EXPECT_FLOAT_EQ(X(), 0);
    EXPECT_EQ(secondDone, 1);
    Run(0.5);
    EXPECT_NEAR(other.transform().localPosition.x, 5, 1e-4);
}

TEST_F(Tweens, ATweenMayKillItselfFromItsOwnCallbacks) {
    int completions = 0;
    // The handle is declared on its own so that the callback can refer to it; it receives its
    // tween before the first frame runs.
    Tween self;
    self = engine::DoLocalMoveX(e, 10, 1)
               .OnUpdate([&] {
                   // Killed from its own update, the tween must stay on the value it has just
                   // written and skip its completion.
                   if (X() >= 3) self.Kill();
               })
               .OnComplete([&] { ++completions; });
    Run(2);
    EXPECT_NEAR(X(), 3, 1e-4);
    EXPECT_EQ(completions, 0);

    Tween finisher;
    finisher = engine::DoLocalMoveX(e, 0, 1)
                   .OnUpdate([&] { finisher.Kill(true); })
                   .OnComplete([&] { ++completions; });
    Run(0.1);
    EXPECT_FLOAT_EQ(X(), 0);
    EXPECT_EQ(completions, 1);
}

TEST_F(Tweens, WorldMovesAndRotationsAccountForTheParent) {
    Element& parent = rt.CreateElement("parent");
    Element& child = parent.AddChild("child");
    parent.transform().localPosition = {100, 0, 0};
    parent.transform().localRotation = 90;
    // The target is a world position 10 above the parent, which lies along the parent's own x axis
    // because the parent is turned by 90.
    engine::DoMove(child, {100, 10, 0}, 1);
    engine::DoRotate(child, 180, 1);
    Run(1);
    EXPECT_NEAR(child.WorldPosition().x, 100, 1e-4);
    EXPECT_NEAR(child.WorldPosition().y, 10, 1e-4);
    // The local angle is the world angle minus the parent's: 180 - 90 = 90.
    EXPECT_NEAR(child.transform().localRotation, 90, 1e-4);
}

TEST_F(Tweens, RotationsAreTakenLiterally) {
    engine::DoLocalRotate(e, -360, 1);
    Run(0.5);
    // Angles are not wrapped, otherwise -360 would equal the start and nothing would turn.
    EXPECT_NEAR(e.transform().localRotation, -180, 1e-3);
    Run(0.5);
    EXPECT_FLOAT_EQ(e.transform().localRotation, -360);
}

TEST_F(Tweens, AnchoredMovesAndScales) {
    e.rect().anchoredPosition = {0, -54};
    engine::DoAnchorPos(e, {0, 202}, 1);
    engine::DoScale(e, {0, 0, 1}, 1);
    Run(0.5);
    // The way from -54 to 202 is 256 long, so half of it ends at -54 + 128 = 74.
    EXPECT_NEAR(e.rect().anchoredPosition.y, 74, 1e-3);
    EXPECT_NEAR(e.transform().localScale.x, 0.5f, 1e-5);
    EXPECT_FLOAT_EQ(e.transform().localScale.z, 1);
}

TEST_F(Tweens, AShakeWandersWithinItsStrengthFadesAndComesHome) {
    e.rect().anchoredPosition = {30, 40};
    engine::DoShakeAnchorPos(e, 0.75f, {10, 10}, {.vibrato = 50, .randomness = 90});
    std::vector<float> distances;
    for (int frame = 0; frame < 75; ++frame) {
        // 75 steps of 0.01 s make up the 0.75 s of the shake, fine enough to follow its swings.
        rt.Step(0.01f);
        distances.push_back((e.rect().anchoredPosition - Vec2{30, 40}).Length());
    }
    float early = 0, late = 0, most = 0;
    for (size_t i = 0; i < distances.size(); ++i) {
        // The first and last 25 frames are compared and the middle third is left out, so the
        // fading shows clearly.
        if (i < 25) early = std::max(early, distances[i]);
        if (i >= 50) late = std::max(late, distances[i]);
        most = std::max(most, distances[i]);
    }
    // The limit applies to the distance from home and not to each axis: 10 on both axes at once
    // would be about 14.1 away.
    EXPECT_LE(most, 10.001f);
    EXPECT_GT(early, 5);
    EXPECT_LT(late, early * 0.6f);  // fading out
    // The last frame ends the shake, which must put the element back on its start and not on its
    // last offset.
    EXPECT_FLOAT_EQ(e.rect().anchoredPosition.x, 30);
    EXPECT_FLOAT_EQ(e.rect().anchoredPosition.y, 40);
}

TEST_F(Tweens, SnappedShakesStayOnWholeUnitsAndRotationShakesSwingBothWays) {
    engine::DoShakePosition(e, 1, {5, 5, 5}, {.vibrato = 20, .snapping = true});
    // With neither randomness nor fading, the swings keep their full size, so both extremes can be
    // checked against 15.
    engine::DoShakeRotation(e, 1, 15, {.randomness = 0, .fadeOut = false});
    float lowest = 0, highest = 0;
    for (int frame = 0; frame < 100; ++frame) {
        rt.Step(0.01f);
        const Vec3 p = e.transform().localPosition;
        EXPECT_FLOAT_EQ(p.x, std::round(p.x));
        EXPECT_FLOAT_EQ(p.y, std::round(p.y));
        // z has a strength of 5 as well, yet the shake stays in the plane.
        EXPECT_FLOAT_EQ(p.z, 0);
        lowest = std::min(lowest, e.transform().localRotation);
        highest = std::max(highest, e.transform().localRotation);
    }
    EXPECT_NEAR(lowest, -15, 1e-3);
    EXPECT_NEAR(highest, 15, 1e-3);
    EXPECT_FLOAT_EQ(e.transform().localRotation, 0);
}
