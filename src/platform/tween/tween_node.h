#pragma once
// The tween machinery behind the handles; only the tween sources include this.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/tween/tween.h"

namespace engine::detail {

// Frame times are summed in floating point: marks within this of each other count as reached.
constexpr double kTimeEpsilon = 1e-6;

// One tween or sequence. Its local time runs from 0 to Span(): a one-time lead (a plain tween's
// delay), then its cycles. Goto moves it to a local time; a sequence does that to its parts as
// its own playhead passes them, in either direction.
class TweenNode {
public:
    virtual ~TweenNode() = default;

    TweenSettings settings;
    // The object that owns the animated value; the getter and setter are never called once it
    // is gone, whatever the target is set to later.
    Ref<Object> subject;
    bool hasSubject = false;
    TweenSystem* system = nullptr;
    TweenNode* parent = nullptr;  // the sequence that runs it

    double elapsed = 0;   // outermost only: its clock
    double position = 0;  // the local time it was last moved to
    bool started = false;
    bool atEnd = false;
    bool paused = false;
    bool finished = false;
    bool killed = false;

    virtual double CycleLength() const = 0;
    virtual double Lead() const { return settings.delay; }
    int Loops() const;  // endless loops or empty cycles only play once in a sequence
    bool Endless() const { return Loops() < 0; }
    double Span() const;

    TweenNode& Root();
    const TweenNode& Root() const;
    bool Dead() const { return Root().killed; }
    bool Locked() const { return started || parent; }

    void Step(double dt);
    void Goto(double time, bool silent);
    // Back to local time 0 without callbacks: a restarting sequence rewinds its parts.
    virtual void Rewind() = 0;
    void Complete();
    bool completing() const { return completing_; }

    virtual void SetRelative(bool) {}
    virtual void MakeFrom(bool /*relative*/) {}

protected:
    // Reads start values when it first starts; false when what it animates is gone.
    virtual bool Begin() { return true; }
    virtual void Apply(double time, bool silent) = 0;
    // Eased progress of a plain tween at a local time, with loops and yoyo.
    float Progress(double time) const;
    bool TargetGone() const { return (settings.targeted && !settings.target) || (hasSubject && !subject); }

private:
    bool completing_ = false;
};

// A run of tweens, intervals and callbacks.
class SequenceNode final : public TweenNode {
public:
    struct Item {
        double at;
        std::shared_ptr<TweenNode> tween;  // or else a callback
        std::function<void()> callback;
        double Span() const { return tween ? tween->Span() : 0; }
    };

    ~SequenceNode() override;

    double CycleLength() const override { return settings.delay + length_; }
    double Lead() const override { return 0; }
    void Rewind() override;

    bool CanAdopt(const TweenNode& child) const;
    void Add(double at, std::shared_ptr<TweenNode> tween, std::function<void()> callback);
    void Extend(double seconds) { length_ += seconds; }
    double length() const { return length_; }
    double lastAt() const { return lastAt_; }

private:
    void Apply(double time, bool silent) override;
    void Move(double to, bool silent);
    void RewindItems();
    bool Reversed(int64_t cycle) const { return settings.loopType == LoopType::Yoyo && cycle % 2 != 0; }

    std::vector<Item> items_;  // by start time, then by the order they were added
    double length_ = 0;
    double lastAt_ = 0;
    int64_t cycle_ = 0;
    double inner_ = 0;    // playhead within the cycle
    bool fresh_ = true;   // at the start of a cycle that has not run yet: items there still fire
};

}  // namespace engine::detail
