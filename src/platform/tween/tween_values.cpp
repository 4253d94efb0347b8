// Tweens of plain values through getters and setters, and shakes.

#include <algorithm>
#include <cmath>

#include "platform/tween/tween.h"
#include "platform/tween/tween_node.h"

namespace engine {

namespace {

using detail::TweenNode;

float Offset(float a, float b) { return a + b; }
Vec2 Offset(Vec2 a, Vec2 b) { return a + b; }
Vec3 Offset(Vec3 a, Vec3 b) { return a + b; }
// Sums each channel, alpha included, with no clamping, so a relative colour end may leave the 0 to
// 1 range.
Color Offset(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
Rect Offset(Rect a, Rect b) { return {a.x + b.x, a.y + b.y, a.width + b.width, a.height + b.height}; }

float Snap(float v) { return std::round(v); }
Vec2 Snap(Vec2 v) { return {std::round(v.x), std::round(v.y)}; }
// z is passed through unrounded, in keeping with shakes that move in the x-y plane.
Vec3 Snap(Vec3 v) { return {std::round(v.x), std::round(v.y), v.z}; }

// Base of the tweens that drive one value of an object through a getter and a setter.
template <class T>
class AccessorNode : public TweenNode {
public:
    AccessorNode(Ref<Object> owner, std::function<T()> get, std::function<void(T)> set, double duration)
        : get_(std::move(get)), set_(std::move(set)), duration_(duration) {
        // Remembers whether there was an owner at all. TargetGone needs this to tell a value
        // without an owner, which runs on, from one whose owner has been destroyed. SetTarget can
        // later replace settings.target, but subject keeps guarding the getter and setter.
        hasSubject = static_cast<bool>(owner);
        subject = owner;
        settings.target = owner;
        settings.targeted = hasSubject;
    }

    double CycleLength() const override { return duration_; }

    void Rewind() override {
        // Shows the moment just after the delay, which is the start of the first cycle. A tween
        // that has not started has no start value, or no path in a shake, so there is nothing to
        // show yet.
        if (started && !TargetGone()) Show(Lead());
        position = 0;
        atEnd = false;
    }

protected:
    // Silent moves still write the value; silence concerns callbacks alone.
    void Apply(double time, bool) override { Show(time); }
    virtual void Show(double time) = 0;

    std::function<T()> get_;
    std::function<void(T)> set_;
    double duration_;
};

// Blends between two fixed values. They are settled once, by MakeFrom or at the first Begin, so
// loops replay the same stretch instead of drifting onwards.
template <class T>
class ValueNode final : public AccessorNode<T> {
public:
    ValueNode(Ref<Object> owner, std::function<T()> get, std::function<void(T)> set, T end, double duration)
        : AccessorNode<T>(std::move(owner), std::move(get), std::move(set), duration), end_(end) {}

    // Merely noted here; the end is turned into a real value when the start value becomes known.
    void SetRelative(bool relative) override { relative_ = relative; }

    void MakeFrom(bool relative) override {
        if (this->TargetGone()) return;
        const T now = this->get_();
        // With the value at 10 and an end of 3, a plain From runs from 3 to 10, and a relative one
        // from 13 to 10.
        start_ = relative || relative_ ? Offset(now, end_) : end_;
        end_ = now;
        // Keeps Begin from reading the value again, which by then is the displaced one written
        // below.
        captured_ = true;
        this->set_(start_);
    }

private:
    bool Begin() override {
        if (!captured_) {
            start_ = this->get_();
            // From a start of 10, a relative end of 5 becomes 15.
            if (relative_) end_ = Offset(start_, end_);
            captured_ = true;
        }
        return true;
    }
    void Show(double time) override { this->set_(Lerp(start_, end_, this->Progress(time))); }

    T start_{}, end_{};
    bool relative_ = false;
    bool captured_ = false;
};

// Swings around the start value along a path drawn when the shake starts: N legs at vibrato
// legs per second, each turning back from the one before with some randomness, ending at rest.
template <class T>
class ShakeNode final : public AccessorNode<T> {
public:
    ShakeNode(Ref<Object> owner, std::function<T()> get, std::function<void(T)> set, double duration, T strength,
              ShakeOptions options)
        : AccessorNode<T>(std::move(owner), std::move(get), std::move(set), duration),
          strength_(strength),
          options_(options) {}

private:
    bool Begin() override {
        start_ = this->get_();
        // Vibrato 10 over 0.5 seconds gives 5 legs. At least 2 are needed so that there is one
        // point between the two resting ends.
        const int legs = std::max(2, static_cast<int>(std::lround(options_.vibrato * this->duration_)));
        const float spread = std::clamp(options_.randomness, 0.f, 180.f);
        Random& random = this->system->random();
        // One more point than legs. The loop below fills just the inner ones, so the first and
        // last keep a zero offset and the shake begins and ends at the start value.
        path_.assign(static_cast<size_t>(legs) + 1, T{});
        float angle = random.Range(0.f, 360.f);
        float sign = random.Value() < 0.5f ? -1.f : 1.f;
        for (int k = 1; k < legs; ++k) {
            // With 5 legs the swings shrink to 0.8, 0.6, 0.4 and 0.2 of full strength.
            const float size = options_.fadeOut ? static_cast<float>(legs - k) / legs : 1.f;
            if constexpr (std::is_same_v<T, float>) {
                // A randomness of 90 scales each swing by a factor between 0.5 and 1, and 180 by
                // one between 0 and 1. The sign flips each time, so swings alternate sides.
                path_[k] = sign * strength_ * size * (1 - random.Range(0.f, spread / 180.f));
                sign = -sign;
            } else {
                const float radians = angle * 3.14159265358979f / 180.f;
                T swing = strength_;
                // Each axis keeps its own strength, so strengths of 10 and 5 place the points
                // within an ellipse rather than a circle.
                swing.x *= std::cos(radians) * size;
                swing.y *= std::sin(radians) * size;
                // This is an offset, so zero leaves z at its start value.
                if constexpr (std::is_same_v<T, Vec3>) swing.z = 0;
                path_[k] = swing;
                // Half a turn points straight back. With a spread of 0 the shake stays on one
                // line; with 90 it strays up to a quarter turn to either side.
                angle += 180 + random.Range(-spread, spread);
            }
        }
        return true;
    }

    void Show(double time) override {
        // Clamped because an ease may overshoot 0 to 1, and there are no path points out there.
        // With 5 legs, progress 0.5 gives 2.5, halfway between points 2 and 3.
        const float along = std::clamp(this->Progress(time), 0.f, 1.f) * static_cast<float>(path_.size() - 1);
        // At progress 1, along equals the number of legs. Capping the leg keeps leg + 1 inside the
        // path, and the fraction of 1 then yields the last point.
        const size_t leg = std::min(static_cast<size_t>(along), path_.size() - 2);
        T value = Offset(start_, Lerp(path_[leg], path_[leg + 1], along - static_cast<float>(leg)));
        // Rounds the resulting value, not the offset from the start.
        this->set_(options_.snapping ? Snap(value) : value);
    }

    T strength_;
    ShakeOptions options_;
    T start_{};
    std::vector<T> path_;
};

template <class T>
Tween MakeTo(Ref<Object> target, std::function<T()> get, std::function<void(T)> set, T end, float duration) {
    // A negative duration becomes 0, and such a tween sets its end value on the step in which it
    // starts.
    return TweenSystem::Current().Launch(std::make_shared<ValueNode<T>>(
        std::move(target), std::move(get), std::move(set), end, std::max(0.f, duration)));
}

template <class T>
Tween MakeShake(Ref<Object> target, std::function<T()> get, std::function<void(T)> set, float duration, T strength,
                ShakeOptions options) {
    // At zero duration the path still has its minimum of 2 legs and progress is 1, so the value is
    // written at its resting point.
    return TweenSystem::Current().Launch(std::make_shared<ShakeNode<T>>(
        std::move(target), std::move(get), std::move(set), std::max(0.f, duration), strength, options));
}

}  // namespace

// These overloads spell out the std::function types so that callers can pass lambdas; a template
// could not deduce T from a lambda.
Tween To(Ref<Object> target, std::function<float()> get, std::function<void(float)> set, float end, float duration) {
    return MakeTo(std::move(target), std::move(get), std::move(set), end, duration);
}
Tween To(Ref<Object> target, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float duration) {
    return MakeTo(std::move(target), std::move(get), std::move(set), end, duration);
}
Tween To(Ref<Object> target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration) {
    return MakeTo(std::move(target), std::move(get), std::move(set), end, duration);
}
Tween To(Ref<Object> target, std::function<Color()> get, std::function<void(Color)> set, Color end, float duration) {
    return MakeTo(std::move(target), std::move(get), std::move(set), end, duration);
}
Tween To(Ref<Object> target, std::function<Rect()> get, std::function<void(Rect)> set, Rect end, float duration) {
    return MakeTo(std::move(target), std::move(get), std::move(set), end, duration);
}

// Offered for fewer types than To, because ShakeNode needs a plain number or x and y parts to
// swing, and a Snap for the type.
Tween Shake(Ref<Object> target, std::function<float()> get, std::function<void(float)> set, float duration,
            float strength, ShakeOptions options) {
    return MakeShake(std::move(target), std::move(get), std::move(set), duration, strength, options);
}
Tween Shake(Ref<Object> target, std::function<Vec2()> get, std::function<void(Vec2)> set, float duration,
            Vec2 strength, ShakeOptions options) {
    return MakeShake(std::move(target), std::move(get), std::move(set), duration, strength, options);
}
Tween Shake(Ref<Object> target, std::function<Vec3()> get, std::function<void(Vec3)> set, float duration,
            Vec3 strength, ShakeOptions options) {
    return MakeShake(std::move(target), std::move(get), std::move(set), duration, strength, options);
}

}  // namespace engine
