/*
 * Runs the looping interface effects to chosen moments and checks position, rotation, scale or
 * alpha there. The fixture adds the tween system and a canvas; a test builds a widget, adds an
 * effect and sets its timings before the first frame, because the effect's sequence is built from
 * them once frames run. RunTo then moves the sequence along its own clock, which keeps counting
 * over the loops, so the times asked for within a test must rise. The last test drives its effect
 * with injected taps instead.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/input.h"
#include "platform/scene2d/particle_burst.h"
#include "platform/tween/tween.h"
#include "platform/ui/build.h"
#include "platform/ui/canvas.h"
#include "platform/ui/pointer_trigger.h"
#include "presentation/ui_effects/ui_effects.h"
#include "support/runtime_fixture.h"

namespace {

using engine::Element;
using engine::Vec2;
namespace ui = engine::ui;
namespace FX = Vantor::UIEffects;

// Effects on interface elements of a 1080 x 1920 screen.
class UIEffects : public testing_support::RuntimeTest {
  protected:
    // Members are initialised in the order they are declared, so the tween system exists before
    // the canvas.
    UIEffects() : tweens(rt.AddSubsystem<engine::TweenSystem>()), canvas(ui::BuildCanvas(rt, "Canvas")) {
        ui::CanvasSystem::Of(rt).SetScreen(1080, 1920);
    }

    // The default position is away from zero, so an effect that moved to a fixed place instead of
    // moving from where the element rests would be noticed.
    Element& Widget(const char* name, Vec2 at = {100, 200}) {
        return ui::Build(canvas, name).Size(200, 120).Pos(at.x, at.y).Image("");
    }

    // Steps until the looping animation's sequence runs, then on to `seconds` of its clock.
    void RunTo(engine::Sequence& seq, double seconds) {
        // A failed ASSERT leaves only this helper; the calling test carries on with its own
        // checks. The 600 bounds the wait for a sequence that never starts.
        ASSERT_TRUE(rt.RunUntil([&] { return seq.IsActive(); }, 600));
        const double left = seconds - seq.Elapsed();
        // The clock cannot go back: a negative rest means the asked moment has already passed.
        ASSERT_GE(left, 0);
        if (left > 0) rt.Step(static_cast<float>(left));
    }

    engine::TweenSystem& tweens;
    Element& canvas;
};

TEST_F(UIEffects, ABounceReachesEachTurnAtItsShareOfTheTime) {
    Element& e = Widget("Bouncy");
    auto& bounce = e.AddComponent<FX::BounceAnimation>();
    bounce.bounceHeight = 40;
    bounce.bounceTime = 1;
    // Equal bounds leave the random draw a single value, which makes the times below exact.
    bounce.bounceDelayMinTime = bounce.bounceDelayMaxTime = 0;
    bounce.bounceLoopMinTime = bounce.bounceLoopMaxTime = 0.5f;
    const float pause = 0.5f;
    struct Turn {
        double at;
        float y;
    };
    double clock = 0;
    // From a rest at 200 with height 40: the full 40 up at a quarter of the time, half of it down
    // to 180, half up to 220, then back to rest.
    for (const Turn& t : {Turn{0.25, 240}, Turn{0.625, 180}, Turn{0.875, 220}, Turn{1.0, 200}}) {
        SCOPED_TRACE(t.at);
        clock = pause + t.at;
        RunTo(bounce.seq, clock);
        EXPECT_NEAR(e.rect().anchoredPosition.y, t.y, 0.01f);
    }
    // The next cycle starts with the pause again: still at rest halfway through it.
    RunTo(bounce.seq, clock + pause / 2);
    EXPECT_NEAR(e.rect().anchoredPosition.y, 200, 0.01f);
    EXPECT_FLOAT_EQ(e.rect().anchoredPosition.x, 100);
}

TEST_F(UIEffects, AShakeSwingsBothWaysAndSettlesInItsTime) {
    Element& e = Widget("Shaky");
    auto& shake = e.AddComponent<FX::ShakeAnimation>();
    shake.shakeAngle = 10;
    shake.shakeTime = 0.4f;
    shake.shakeDelayMinTime = shake.shakeDelayMaxTime = 0;
    shake.shakeLoopMinTime = shake.shakeLoopMaxTime = 1;
    // The full angle one way after a quarter of the 0.4 s, the full angle the other way after
    // three quarters, upright at the end. RunTo adds the one second pause that opens the cycle.
    for (auto [at, angle] : {std::pair{0.1, 10.f}, {0.3, -10.f}, {0.4, 0.f}}) {
        SCOPED_TRACE(at);
        RunTo(shake.seq, 1 + at);
        EXPECT_NEAR(e.transform().localRotation, angle, 0.01f);
    }
}

TEST_F(UIEffects, AHeartbeatSwellsFromTheScaleItStartsWith) {
    Element& e = Widget("Heart");
    // Set before the effect is added, since that scale is its base. Starting from 2 tells a factor
    // from a fixed size: 2 * 1.5 = 3, not 1.5.
    e.transform().localScale = {2, 2, 1};
    auto& beat = e.AddComponent<FX::HeartbeatAnimation>();
    beat.bounceScale = 1.5f;
    beat.bounceTime = 0.6f;
    beat.bounceDelayMinTime = beat.bounceDelayMaxTime = 0;
    beat.bounceLoopMinTime = beat.bounceLoopMaxTime = 0.2f;
    // Pause 0.2 plus half of the 0.6 s beat, where the swelling peaks; z is left out of it.
    RunTo(beat.seq, 0.2 + 0.3);
    EXPECT_NEAR(e.transform().localScale.x, 3, 1e-4f);
    EXPECT_NEAR(e.transform().localScale.y, 3, 1e-4f);
    EXPECT_FLOAT_EQ(e.transform().localScale.z, 1);
    RunTo(beat.seq, 0.2 + 0.6);
    EXPECT_NEAR(e.transform().localScale.x, 2, 1e-4f);
}

TEST_F(UIEffects, TheStartDelayIsDrawnWithinItsRangeAndWaitedOnce) {
    Element& e = Widget("Late");
    auto& bounce = e.AddComponent<FX::BounceAnimation>();
    bounce.bounceDelayMinTime = 1;
    bounce.bounceDelayMaxTime = 2;
    rt.RunFrames(55);  // under a second
    EXPECT_FALSE(bounce.seq.IsActive());
    // 55 and 80 frames at 60 a second make 2.25 s, enough for the longest delay of 2 s. The 2.1
    // below allows for a few frames until the sequence starts.
    ASSERT_TRUE(rt.RunUntil([&] { return bounce.seq.IsActive(); }, 80));
    EXPECT_GE(rt.clock().time, 1.0);
    EXPECT_LE(rt.clock().time, 2.1);
}

TEST_F(UIEffects, LoopingMotionsLeaveElementsWithoutARectangleAlone) {
    Element& plain = rt.CreateElement("SceneThing");
    auto& shake = plain.AddComponent<FX::ShakeAnimation>();
    shake.shakeDelayMinTime = shake.shakeDelayMaxTime = 0;
    // Two seconds, far past the zero delay. RunTo would not do here, as it fails when no sequence
    // starts.
    Frames(120);
    EXPECT_FALSE(shake.seq.IsActive());
    EXPECT_FLOAT_EQ(plain.transform().localRotation, 0);
}

TEST_F(UIEffects, TheShineWaitsItsDelayOnThePhysicsStepThenSweepsEveryLoop) {
    Element& streak = Widget("Streak");
    auto& shine = streak.AddComponent<FX::ButtonShineAnimation>();
    shine.animDelay = 0.5f;
    shine.animDuration = 0.4f;
    shine.animLoopDelay = 1;
    shine.initPos = {-300, 0};
    shine.endPos = {300, 0};
    // A screen staggers its buttons before the shine starts.
    shine.animDelay += 0.5f;
    // The delay is now 0.5 + 0.5 = 1 s. Its raise came after the component was added and must
    // still count.
    rt.RunFrames(54);  // 0.9 s: not yet
    EXPECT_FALSE(shine.animStarted);
    ASSERT_TRUE(rt.RunUntil([&] { return shine.animStarted; }, 20));
    EXPECT_GE(shine.delayTime, 1.0f);
    // One cycle: the pause, the jump to the start, the glide to the end.
    RunTo(shine.seq, 0.5);
    EXPECT_FLOAT_EQ(streak.rect().anchoredPosition.x, 100);  // still where it was, in the pause
    RunTo(shine.seq, 1.2);
    // 0.2 s into the 0.4 s glide, halfway from -300 to 300.
    EXPECT_NEAR(streak.rect().anchoredPosition.x, 0, 0.5f);
    RunTo(shine.seq, 1.4 + 1.1);  // the second cycle's glide, a quarter of the way
    // -300 + 600 / 4 = -150 holds only for a glide at even speed.
    EXPECT_NEAR(streak.rect().anchoredPosition.x, -150, 0.5f);
}

TEST_F(UIEffects, ABlinkShowsAQuarterSecondAndHidesAQuarterSecond) {
    Element& e = Widget("Badge");
    auto& image = *e.GetComponent<ui::Image>();
    auto& blink = e.AddComponent<FX::BlinkEffect>();
    ASSERT_TRUE(rt.RunUntil([&] { return blink.seq.IsActive(); }, 10));
    // A cycle lasts 0.5 s, so 0.6 and 0.8 fall at 0.1 and 0.3 of the second one and repeat the
    // first.
    for (auto [at, alpha] : {std::pair{0.1, 1.f}, {0.3, 0.f}, {0.45, 0.f}, {0.6, 1.f}, {0.8, 0.f}}) {
        SCOPED_TRACE(at);
        RunTo(blink.seq, at);
        EXPECT_FLOAT_EQ(image.color.a, alpha);
    }
}

TEST_F(UIEffects, TouchParticlesFlashAndBurstWhereTheSecondPressLands) {
    auto button = ui::Build(canvas, "Button").Size(400, 200).Pos(0, 0).Image("");
    auto effect = button.Child("Touch").Size(60, 60).Image("");
    auto& burst = effect.Add<engine::ParticleBurst>().Get<engine::ParticleBurst>();
    // With this off, a playing burst further down can only come from a press.
    burst.playOnAwake = false;
    burst.count = 5;
    auto& touch = effect.Add<FX::ButtonTouchParticlesManager>().Get<FX::ButtonTouchParticlesManager>();
    auto& flash = effect.Get<ui::Image>();
    // Made ready: clear white, and a trigger added to the button.
    EXPECT_FLOAT_EQ(flash.color.a, 0);
    ASSERT_NE(button.element().GetComponent<ui::PointerTrigger>(), nullptr);

    auto& input = rt.Get<engine::Input>();
    // The button is centred on the 1080 x 1920 screen: (540, 960) in pixels, y up.
    input.InjectTap({640, 1000});
    // Lets the first tap end, so the next one counts as a press of its own.
    Frames(3);
    input.InjectTap({440, 900});
    rt.Step(1.f / 60);  // the second press
    // 440 - 540 = -100 and 900 - 960 = -60. The first tap would have left the effect at (100, 40).
    EXPECT_NEAR(effect.element().rect().anchoredPosition.x, -100, 0.01f);
    EXPECT_NEAR(effect.element().rect().anchoredPosition.y, -60, 0.01f);
    EXPECT_TRUE(burst.isPlaying());
    // The flash starts over: up to full over a quarter second, then down again.
    rt.Step(0.25f);
    // The frame of the press already used 1/60 s of the 0.25 s fade, about 0.067 of the alpha at
    // an even rate, which the tolerance covers.
    EXPECT_NEAR(flash.color.a, 1, 0.08f);
    rt.Step(0.25f);
    rt.Step(1.f / 60);
    EXPECT_NEAR(flash.color.a, 0, 0.08f);
    EXPECT_TRUE(touch.button);
}

}  // namespace
