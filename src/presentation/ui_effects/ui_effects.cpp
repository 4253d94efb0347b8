/*
 * Builds endlessly repeating tweens and touch feedback for interface elements. LoopingAnimation
 * owns the schedule: Start launches a routine that waits, then lets the subclass append its motion
 * to seq and loops the result. The shine counts its own delay in physics steps, the blink begins
 * at once, and the touch effect answers pointer-down on the parent element.
 */
#include "presentation/ui_effects/ui_effects.h"

#include "platform/input/input.h"
#include "platform/scene2d/particle_burst.h"
#include "platform/tween/element_tweens.h"
#include "platform/ui/canvas.h"
#include "platform/ui/pointer_trigger.h"
#include "platform/ui/ui_tweens.h"

namespace Vantor::UIEffects {

using engine::Element;
using engine::Vec2;
namespace ui = engine::ui;

namespace {

float Draw(engine::Runtime& runtime, float min, float max) {
    // An empty or reversed range yields min, so Range is not called with bounds out of order.
    return max > min ? runtime.random().Range(min, max) : min;
}

}  // namespace

// ---- Looping motions ----

void LoopingAnimation::Start() {
    if (!element().HasRect()) return;  // interface elements only
    StartRoutine(Run());
}

engine::Routine LoopingAnimation::Run() {
    // The random wait puts elements that start together out of step with each other.
    co_await engine::WaitSeconds(Draw(runtime(), DelayMin(), DelayMax()));
    const float pause = Draw(runtime(), LoopMin(), LoopMax());
    seq = engine::NewSequence();
    // Built only after the wait, so bounce and heartbeat take as their rest pose whatever the
    // element has by then.
    AppendMotion(seq);
    // A looping sequence's delay is a pause at the start of every cycle.
    seq.SetDelay(pause).SetLoops(-1).SetTarget(element());
}

void BounceAnimation::AppendMotion(engine::Sequence& s) {
    Element& e = element();
    const float y = e.rect().anchoredPosition.y;
    const float h = bounceHeight, t = bounceTime;
    // With the defaults (30 high, 0.8 s) the legs cover 30, 45, 30 and 15 units in 0.2, 0.3, 0.2
    // and 0.1 s, an average of 150 units a second each. All targets derive from the one rest y, so
    // repeats do not drift.
    s.Append(engine::DoAnchorPosY(e, y + h, t / 4).SetEase(engine::Ease::OutQuad))
        .Append(engine::DoAnchorPosY(e, y - bounceFactor * h, t * 3 / 8).SetEase(engine::Ease::InOutQuad))
        .Append(engine::DoAnchorPosY(e, y + bounceFactor * h, t / 4).SetEase(engine::Ease::InOutQuad))
        .Append(engine::DoAnchorPosY(e, y, t / 8).SetEase(engine::Ease::InQuad));
}

void HeartbeatAnimation::AppendMotion(engine::Sequence& s) {
    Element& e = element();
    const engine::Vec3 rest = e.transform().localScale;
    const engine::Vec3 big{bounceScale * rest.x, bounceScale * rest.y, rest.z};
    s.Append(engine::DoScale(e, big, bounceTime / 2).SetEase(engine::Ease::OutQuad))
        .Append(engine::DoScale(e, rest, bounceTime / 2).SetEase(engine::Ease::InQuad));
}

void ShakeAnimation::AppendMotion(engine::Sequence& s) {
    Element& e = element();
    // The middle leg turns twice as far and gets twice the time: by default 10 degrees in 0.1 s,
    // 20 in 0.2 s, 10 in 0.1 s.
    s.Append(engine::DoLocalRotate(e, shakeAngle, shakeTime / 4))
        .Append(engine::DoLocalRotate(e, -shakeAngle, shakeTime / 2))
        .Append(engine::DoLocalRotate(e, 0, shakeTime / 4));
}

// ---- Shine ----

void ButtonShineAnimation::FixedUpdate(float dt) {
    if (animStarted) return;
    delayTime += dt;
    if (delayTime < animDelay) return;
    Element& streak = element();
    seq = engine::NewSequence();
    // The pause is part of the loop and also precedes the first glide, which by default begins 0.5
    // + 2.5 = 3 s after counting starts. Both end points are fixed here; changing initPos or
    // endPos later has no effect on the running loop.
    seq.AppendInterval(animLoopDelay)
        .AppendCallback([ref = engine::Ref<Element>(&streak), from = initPos] {
            if (ref) ref->rect().anchoredPosition = from;
        })
        .Append(engine::DoAnchorPos(streak, endPos, animDuration))
        .SetLoops(-1)
        .SetTarget(streak);
    animStarted = true;
}

// ---- Blink ----

void BlinkEffect::Start() {
    auto* image = element().GetComponent<ui::Image>();
    if (!image) return;
    engine::Ref<ui::Image> ref(image);
    seq = engine::NewSequence();
    // The tween to white doubles as the shown phase: 0.25 s of it plus the 0.25 s hidden interval
    // make a 0.5 s cycle.
    seq.Append(ui::DoColor(*image, engine::Color::White(), 0.25f))
        .AppendCallback([ref] {
            if (ref) ref->SetAlpha(0);
        })
        .AppendInterval(0.25f)
        .AppendCallback([ref] {
            if (ref) ref->SetAlpha(1);
        })
        .SetLoops(-1)
        .SetTarget(*image);
}

// ---- Touch particles ----

void ButtonTouchParticlesManager::Awake() {
    image = element().GetComponent<ui::Image>();
    particles = element().GetComponent<engine::ParticleBurst>();
    button = element().parent();
    if (button) {
        auto* trigger = button->GetComponent<ui::PointerTrigger>();
        if (!trigger) trigger = &button->AddComponent<ui::PointerTrigger>();
        // The listener sits on the parent, which can outlive this component, so it holds a Ref and
        // checks it instead of capturing a bare this.
        trigger->Listen(trigger->onDown,
                        [self = engine::Ref<ButtonTouchParticlesManager>(this)](const ui::PointerEvent&) {
                            if (self) self->ButtonPressed();
                        });
    }
    if (image) {
        engine::KillTweensOf(*image);
        image->color = {1, 1, 1, 0};
        // The overlay must not catch the touches meant for the button.
        image->raycastTarget = false;
    }
}

void ButtonTouchParticlesManager::ButtonPressed() {
    if (!button) return;
    // Where the finger is, inside the button's rectangle.
    if (auto* input = runtime().TryGet<engine::Input>()) screenPoint = input->PointerPosition();
    // If the point cannot be converted, the element stays where it was and the effects still play.
    if (auto local = ui::ScreenToLocalPoint(*button, screenPoint)) {
        localPoint = *local;
        auto& rect = element().rect();
        rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
        // From the button's pivot to its centre, so the point lands where the finger is.
        const Vec2 pivot = button->rect().pivot;
        const Vec2 size = button->rect().sizeDelta;
        // For a 200 x 100 button with pivot (0, 0), local point (150, 60) minus (100, 50) gives
        // (50, 10) from the centre. With a centred pivot the correction is zero.
        rect.anchoredPosition = localPoint - Vec2{(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y};
    }
    if (particles) {
        if (particles->isPlaying()) particles->Stop();
        // Removes sparks left from the previous tap, so each burst starts empty.
        particles->Clear();
        particles->Play();
    }
    if (image) {
        // The running flash goes first, or two fades would drive the same alpha; the new one rises
        // from whatever alpha the old one had reached.
        engine::KillTweensOf(*image);
        flash_.Kill();
        engine::Sequence flash = engine::NewSequence();
        flash.Append(ui::DoFade(*image, 1, 0.25f)).Append(ui::DoFade(*image, 0, 0.25f)).SetTarget(*image);
        flash_ = flash;
    }
}

}  // namespace Vantor::UIEffects
