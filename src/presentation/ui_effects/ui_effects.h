#pragma once

// Idle animations and touch feedback for buttons, icons and badges. Each runs by itself once its
// element is first active, and stops only when the element is destroyed.

#include "platform/core/component.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"

namespace engine {
class ParticleBurst;
}
namespace engine::ui {
class PointerTrigger;
}

namespace Vantor::UIEffects {

// Shared by the three looping motions: wait a random start delay once, then repeat forever a
// random pause (drawn once) followed by the motion.
class LoopingAnimation : public engine::Component {
  public:
    engine::Sequence seq;

  protected:
    void Start() override;
    void OnDestroy() override { seq.Kill(); }

    virtual float DelayMin() const = 0;
    virtual float DelayMax() const = 0;
    virtual float LoopMin() const = 0;
    virtual float LoopMax() const = 0;
    // Appends one motion, from the element's pose at the moment the loop starts.
    virtual void AppendMotion(engine::Sequence& sequence) = 0;

  private:
    engine::Routine Run();
};

// A hop: up by the height, down past rest by half of it, up by half again and back, the legs
// timed by their length so the whole bounce lasts bounceTime.
class BounceAnimation : public LoopingAnimation {
  public:
    static constexpr float bounceFactor = 0.5f;
    float bounceHeight = 30, bounceTime = 0.8f;
    float bounceDelayMinTime = 0, bounceDelayMaxTime = 1;
    float bounceLoopMinTime = 2, bounceLoopMaxTime = 4;

  protected:
    float DelayMin() const override { return bounceDelayMinTime; }
    float DelayMax() const override { return bounceDelayMaxTime; }
    float LoopMin() const override { return bounceLoopMinTime; }
    float LoopMax() const override { return bounceLoopMaxTime; }
    void AppendMotion(engine::Sequence& sequence) override;
};

// A beat: the element swells by bounceScale and settles back.
class HeartbeatAnimation : public LoopingAnimation {
  public:
    static constexpr float bounceFactor = 0.5f;
    float bounceScale = 1.15f, bounceTime = 0.5f;
    float bounceDelayMinTime = 0, bounceDelayMaxTime = 1;
    float bounceLoopMinTime = 1.5f, bounceLoopMaxTime = 3;

  protected:
    float DelayMin() const override { return bounceDelayMinTime; }
    float DelayMax() const override { return bounceDelayMaxTime; }
    float LoopMin() const override { return bounceLoopMinTime; }
    float LoopMax() const override { return bounceLoopMaxTime; }
    void AppendMotion(engine::Sequence& sequence) override;
};

// A wiggle about z: to +shakeAngle, to -shakeAngle, back to 0.
class ShakeAnimation : public LoopingAnimation {
  public:
    float shakeAngle = 10, shakeTime = 0.4f;
    float shakeDelayMinTime = 0, shakeDelayMaxTime = 1;
    float shakeLoopMinTime = 2, shakeLoopMaxTime = 4;

  protected:
    float DelayMin() const override { return shakeDelayMinTime; }
    float DelayMax() const override { return shakeDelayMaxTime; }
    float LoopMin() const override { return shakeLoopMinTime; }
    float LoopMax() const override { return shakeLoopMaxTime; }
    void AppendMotion(engine::Sequence& sequence) override;
};

// A light streak across a button: its element jumps to initPos and glides to endPos, again and
// again after animLoopDelay; the first pass waits animDelay of physics steps, which screens may
// lengthen before it starts to stagger several buttons.
class ButtonShineAnimation : public engine::Component {
  public:
    float animDelay = 0.5f, animDuration = 0.6f, animLoopDelay = 2.5f;
    engine::Vec2 initPos{-300, 0}, endPos{300, 0};
    engine::Sequence seq;
    bool animStarted = false;
    float delayTime = 0;

  protected:
    void FixedUpdate(float dt) override;
    void OnDestroy() override { seq.Kill(); }
};

// Blinks its image twice a second: a quarter second shown, a quarter second hidden.
class BlinkEffect : public engine::Component {
  public:
    engine::Sequence seq;

  protected:
    void Start() override;
    void OnDestroy() override { seq.Kill(); }
};

// A flash and a burst of sparks where the finger touched its parent button.
class ButtonTouchParticlesManager : public engine::Component {
  public:
    engine::Ref<engine::ui::Image> image;
    engine::Ref<engine::ParticleBurst> particles;
    engine::Ref<engine::Element> button;
    engine::Vec2 screenPoint, localPoint;

    void ButtonPressed();

  protected:
    void Awake() override;

  private:
    engine::Tween flash_;
};

}  // namespace Vantor::UIEffects
