#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/runtime.h"
#include "platform/tween/ease.h"

namespace engine {

// Tweens: values that move frame by frame with game time, alone or composed into sequences.
//
//   DoLocalMoveY(panel, 0, 0.5f).SetEase(Ease::OutBack).OnComplete([this] { opened = true; });
//
//   Sequence bob = NewSequence();
//   bob.Append(DoAnchorPosY(icon, 10, 0.33f)).Append(DoAnchorPosY(icon, 0, 0.33f));
//   bob.SetDelay(1).SetLoops(-1);   // a one-second pause before every bob
//
// A tween reads its start value when it starts (after its delay), so tweens made together on
// one property chain naturally inside a sequence. It is stepped by the TweenSystem after the
// components' Update, and dies silently (no callback) as soon as the object it is bound to is
// destroyed. Tweens keep running on inactive elements; kill them in OnDisable where that
// matters.

enum class LoopType {
    Restart,  // every cycle starts again from the start values
    Yoyo,     // every second cycle plays backwards
};

class TweenSystem;

namespace detail {
class TweenNode;

// What a tween is told before it runs.
struct TweenSettings {
    // A tween waits this long once, before its first cycle. A sequence waits it at the start of
    // every cycle: a looping sequence's delay is a pause in each loop.
    double delay = 0;
    int loops = 1;  // -1 repeats for ever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Linear;  // plain tweens only; a sequence runs its parts on linear time
    bool unscaledTime = false;  // steps with real time, unaffected by the clock's time scale
    // Besides the object it animates, a tween may be tied to another: it dies with it too, and
    // KillTweensOf(target) finds it by this one.
    Ref<Object> target;
    bool targeted = false;
    std::function<void()> onStart, onUpdate, onComplete;
};
}  // namespace detail

// A handle to a tween or a sequence, cheap to copy and safe to keep as a member: it stays valid
// after the tween has ended or its target is gone, and every call on a dead tween does nothing.
// A tween placed in a sequence is run by it; calls to pause, play or kill it act on the
// outermost sequence.
class TweenHandle {
public:
    TweenHandle() = default;

    // Made, and neither completed nor killed.
    bool IsActive() const;
    // Active and not paused (waiting out a delay counts as playing).
    bool IsPlaying() const;
    // The whole length with delay and loops, in seconds; infinity for endless loops.
    double Duration() const;
    // Seconds of its clock since it began running.
    double Elapsed() const;

    // Stops it where it is and drops it without calling OnComplete; with complete, it first
    // jumps to its end (an endless one to the end of its current cycle) and does call it.
    void Kill(bool complete = false);
    void Pause();
    void Play();

    bool operator==(const TweenHandle& other) const { return node_ == other.node_; }

protected:
    explicit TweenHandle(std::shared_ptr<detail::TweenNode> node) : node_(std::move(node)) {}
    // Its settings, or null for an empty handle. A tween's timing is fixed once it has started or
    // sits in a sequence; asking to change it then logs a warning and gives null.
    detail::TweenSettings* Settings(bool timing) const;

    std::shared_ptr<detail::TweenNode> node_;

    friend class Tween;
    friend class Sequence;
    friend class TweenSystem;
};

// The settings every tween and sequence shares, each returning the handle for chaining.
template <class Self>
class TweenSetup : public TweenHandle {
public:
    using TweenHandle::TweenHandle;

    Self& SetEase(Ease ease) { return Set([&](auto& s) { s.ease = ease; }); }
    Self& SetDelay(float seconds) { return Set([&](auto& s) { s.delay = seconds > 0 ? seconds : 0; }, true); }
    // Cycles to play; -1 for endless. 0 counts as 1.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        return Set([&](auto& s) { s.loops = loops == 0 ? 1 : loops; s.loopType = type; }, true);
    }
    Self& SetUnscaledTime(bool unscaled = true) { return Set([&](auto& s) { s.unscaledTime = unscaled; }); }
    Self& SetTarget(Object& target) { return Set([&](auto& s) { s.target = &target; s.targeted = true; }); }
    // Called once, when it starts after its delay (a sequence: on its first step).
    Self& OnStart(std::function<void()> f) { return Set([&](auto& s) { s.onStart = std::move(f); }); }
    // Called after every step that moved it.
    Self& OnUpdate(std::function<void()> f) { return Set([&](auto& s) { s.onUpdate = std::move(f); }); }
    // Called when the last loop ends; never for endless loops unless killed with complete. A
    // tween in a looping sequence completes each time the sequence plays past its end.
    Self& OnComplete(std::function<void()> f) { return Set([&](auto& s) { s.onComplete = std::move(f); }); }

private:
    template <class F>
    Self& Set(F&& change, bool timing = false) {
        if (detail::TweenSettings* s = Settings(timing)) change(*s);
        return static_cast<Self&>(*this);
    }
};

// A tween of one value from its start to an end.
class Tween final : public TweenSetup<Tween> {
public:
    Tween() = default;
    // Any handle, a sequence's too, can be kept as a plain Tween.
    Tween(const TweenHandle& handle) : TweenSetup(handle.node_) {}

    // The end is an offset from the start value rather than a value.
    Tween& SetRelative(bool relative = true);
    // Runs from the given value to the current one instead: the value jumps to the given one at
    // once (offset from the current one when relative).
    Tween& From(bool relative = false);

private:
    friend class TweenSystem;
    using TweenSetup::TweenSetup;
};

// Tweens, intervals and callbacks laid out on one timeline. A sequence is built before its
// first step; it then owns the tweens put into it (they must be new: not started, not in
// another sequence) and plays them by its own clock and loops.
class Sequence final : public TweenSetup<Sequence> {
public:
    Sequence() = default;

    // At the end of the timeline so far.
    Sequence& Append(const TweenHandle& tween);
    // At the same time as the item appended or inserted last.
    Sequence& Join(const TweenHandle& tween);
    // At this time from the start of the timeline (after the sequence's own delay).
    Sequence& Insert(float time, const TweenHandle& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    // Callbacks run whenever the playhead passes their time, backwards too in a yoyo.
    Sequence& InsertCallback(float time, std::function<void()> callback);

private:
    friend class TweenSystem;
    using TweenSetup::TweenSetup;
    Sequence& Place(double time, const TweenHandle& tween, bool join);
};

// How a shake wanders. Vibrato is the number of shakes per second; randomness (0..180 degrees)
// how far each shake's direction strays from straight back; a one-dimensional shake uses it to
// vary each swing's size instead.
struct ShakeOptions {
    float vibrato = 10;
    float randomness = 90;
    bool snapping = false;  // whole units only
    bool fadeOut = true;    // swings shrink to nothing by the end
};

// A tween of any value through a getter and a setter. The target is the object that owns the
// value: the tween never calls the getter or setter once it is gone, and dies with it; pass
// nullptr for a value that lives as long as the tween. This is what the interface and camera
// code build their fades, fills and rectangle tweens on, e.g.
//   To(image, [&image] { return image.color.a; }, [&image](float a) { image.color.a = a; }, 0.f, 1);
Tween To(Ref<Object> target, std::function<float()> get, std::function<void(float)> set, float end, float duration);
Tween To(Ref<Object> target, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float duration);
Tween To(Ref<Object> target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration);
Tween To(Ref<Object> target, std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);
Tween To(Ref<Object> target, std::function<Rect()> get, std::function<void(Rect)> set, Rect end, float duration);

// Shakes a value around its start and brings it back there at the end. Vec2 and Vec3 shakes
// wander in the x-y plane, each axis scaled by its strength.
Tween Shake(Ref<Object> target, std::function<float()> get, std::function<void(float)> set, float duration,
            float strength, ShakeOptions options = {});
Tween Shake(Ref<Object> target, std::function<Vec2()> get, std::function<void(Vec2)> set, float duration,
            Vec2 strength, ShakeOptions options = {});
Tween Shake(Ref<Object> target, std::function<Vec3()> get, std::function<void(Vec3)> set, float duration,
            Vec3 strength, ShakeOptions options = {});

Sequence NewSequence();

// Kills every running tween and sequence whose target is this object (nested tweens are left to
// their sequence). Returns how many.
int KillTweensOf(const Object& target, bool complete = false);

// Steps every tween once a frame, after the components' Update. The free functions above use
// the current runtime's TweenSystem.
class TweenSystem final : public Subsystem {
public:
    explicit TweenSystem(Runtime& runtime = Runtime::Current());
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    static TweenSystem& Current();

    void AfterUpdate(float dt) override;

    int KillTweensOf(const Object& target, bool complete = false);
    // Running tweens and sequences, not counting those inside sequences.
    size_t ActiveCount() const;

    // Registers a new tween or sequence; it takes its first step in this frame's AfterUpdate, or
    // in the next frame's when it is made during the tween step itself.
    Tween Launch(std::shared_ptr<detail::TweenNode> node);
    Sequence LaunchSequence();

    Random& random() { return runtime_.random(); }

private:
    Runtime& runtime_;
    std::vector<std::shared_ptr<detail::TweenNode>> running_;
};

}  // namespace engine
