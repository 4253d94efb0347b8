#include <benchmark/benchmark.h>

#include "platform/tween/element_tweens.h"
#include "platform/tween/tween.h"

// A frame with many endless tweens running, as a busy screen of idle animations has.
static void BM_FrameOfTweens(benchmark::State& state) {
    engine::Runtime rt({.echoLog = false});
    rt.AddSubsystem<engine::TweenSystem>();
    for (int64_t i = 0; i < state.range(0); ++i) {
        engine::Element& e = rt.CreateElement("e");
        engine::DoLocalMove(e, {100, 100, 0}, 1).SetLoops(-1, engine::LoopType::Yoyo).SetEase(engine::Ease::OutBack);
    }
    for (auto _ : state) rt.Step(1.f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameOfTweens)->Arg(100)->Arg(1000);

// The same with looping four-step sequences with a pause, like the buttons' bounce.
static void BM_FrameOfSequences(benchmark::State& state) {
    engine::Runtime rt({.echoLog = false});
    rt.AddSubsystem<engine::TweenSystem>();
    for (int64_t i = 0; i < state.range(0); ++i) {
        engine::Element& e = rt.CreateElement("e");
        engine::Sequence s = engine::NewSequence();
        s.Append(engine::DoAnchorPosY(e, 40, 0.25f))
            .Append(engine::DoAnchorPosY(e, -20, 0.375f))
            .Append(engine::DoAnchorPosY(e, 20, 0.25f))
            .Append(engine::DoAnchorPosY(e, 0, 0.125f))
            .SetDelay(0.5f)
            .SetLoops(-1);
    }
    for (auto _ : state) rt.Step(1.f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameOfSequences)->Arg(100)->Arg(1000);

// Making, running and dropping short tweens: what a popup opening costs.
static void BM_StartAndFinishTweens(benchmark::State& state) {
    engine::Runtime rt({.echoLog = false});
    rt.AddSubsystem<engine::TweenSystem>();
    engine::Element& e = rt.CreateElement("e");
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) engine::DoScale(e, 1.05f, 0.01f);
        rt.Step(0.02f);
    }
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_StartAndFinishTweens);
