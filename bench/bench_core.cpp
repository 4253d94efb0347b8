/*
 * Measures three costs of the engine by itself: a frame over 1,000 updating components, an event
 * raised to 100 handlers, and a frame over 1,000 waiting coroutines. Each benchmark builds its
 * runtime or event before the timed loop, so only Step or Raise is timed.
 */
#include <benchmark/benchmark.h>

#include "platform/core/component.h"

namespace {

struct Spinner : engine::Component {
    float angle = 0;
    void Update(float dt) override {
        angle += 90 * dt;
        element().transform().localRotation = angle;
    }
};

// One frame of a runtime holding 1,000 active elements with one updating component each.
void BM_FrameOf1000UpdatingElements(benchmark::State& state) {
    engine::Runtime rt(engine::RuntimeOptions{.echoLog = false});
    engine::Element& root = rt.CreateElement("root");
    for (int i = 0; i < 1000; ++i) root.AddChild("e" + std::to_string(i)).AddComponent<Spinner>();
    // One step ahead of the loop, so work done only in the first frame is not timed.
    rt.Step(1.f / 60);
    for (auto _ : state) rt.Step(1.f / 60);
}
BENCHMARK(BM_FrameOf1000UpdatingElements)->Unit(benchmark::kMicrosecond);

// Raising an event with 100 subscribers.
void BM_RaiseEventWith100Handlers(benchmark::State& state) {
    engine::Event<int> event;
    std::vector<engine::Subscription> subs;
    int sum = 0;
    for (int i = 0; i < 100; ++i) subs.push_back(event.Subscribe([&](int v) { sum += v; }));
    for (auto _ : state) event.Raise(1);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_RaiseEventWith100Handlers);

// 1,000 routines waiting on game time, stepped each frame.
void BM_FrameOf1000WaitingRoutines(benchmark::State& state) {
    struct Waiter : engine::Component {
        engine::Routine Loop() {
            // The loop never ends, so a routine always has a next wait. At 1/60 s a frame, 0.5 s
            // is about 30 frames.
            for (;;) co_await engine::WaitSeconds(0.5);
        }
        void Start() override { StartRoutine(Loop()); }
    };
    engine::Runtime rt(engine::RuntimeOptions{.echoLog = false});
    engine::Element& root = rt.CreateElement("root");
    for (int i = 0; i < 1000; ++i) root.AddChild("w").AddComponent<Waiter>();
    rt.Step(1.f / 60);
    for (auto _ : state) rt.Step(1.f / 60);
}
BENCHMARK(BM_FrameOf1000WaitingRoutines)->Unit(benchmark::kMicrosecond);

}  // namespace
