#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// What the outermost routine is waiting for; set by the awaitables, read by the scheduler.
struct RoutineWait {
    enum class Kind { None, NextFrame, GameTime, RealTime, Condition };
    Kind kind = Kind::None;
    int64_t frame = 0;   // the frame the wait began in; a wait never ends in that frame
    double until = 0;    // game or real time
    std::function<bool()> condition;
    std::coroutine_handle<> resumePoint;  // the innermost suspended routine
    bool finished = false;
};

// A timed routine: a coroutine started on a component and stepped by the frame loop.
// `co_await` another Routine to run it to its end first.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineWait* wait = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct Final {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                    auto& p = h.promise();
                    if (p.continuation) return p.continuation;
                    if (p.wait) p.wait->finished = true;
                    return std::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            return Final{};
        }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Awaiting a routine runs it nested; the caller resumes when it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> caller) noexcept {
        handle_.promise().wait = caller.promise().wait;
        handle_.promise().continuation = caller;
        return handle_;
    }
    void await_resume() const noexcept {}

    Handle handle() const { return handle_; }
    explicit operator bool() const { return static_cast<bool>(handle_); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

namespace detail {
int64_t CurrentFrame();
double CurrentGameTime();
double CurrentRealTime();

struct WaitAwaiter {
    RoutineWait::Kind kind;
    double seconds = 0;
    std::function<bool()> condition;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
        RoutineWait* w = h.promise().wait;
        w->kind = kind;
        w->frame = CurrentFrame();
        w->until = kind == RoutineWait::Kind::RealTime ? CurrentRealTime() + seconds : CurrentGameTime() + seconds;
        w->condition = std::move(condition);
        w->resumePoint = h;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resume on the next frame.
inline detail::WaitAwaiter NextFrame() { return {RoutineWait::Kind::NextFrame}; }
// Resume on the first frame at least this many seconds of game time later.
inline detail::WaitAwaiter WaitSeconds(double seconds) { return {RoutineWait::Kind::GameTime, seconds}; }
// As WaitSeconds, on unscaled time (unaffected by the time scale).
inline detail::WaitAwaiter WaitSecondsRealtime(double seconds) { return {RoutineWait::Kind::RealTime, seconds}; }
// Resume on the first later frame on which the condition holds.
// With g++ 12 a temporary that has a destructor inside a co_await expression is destroyed
// twice: pass a lambda that captures by reference, or a named std::function, never a lambda
// that captures a shared_ptr or a string by value.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {RoutineWait::Kind::Condition, 0, std::move(condition)};
}

using RoutineId = uint64_t;

}  // namespace engine
