// A frame of the showcase scene at 1080 x 1920: software renderer and null renderer.
// The bare-SDL floor for the same kind of pictures and texts is in bench_render.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/host/game_host.h"
#include "scenes/scenes.h"

namespace {

void ShowcaseFrame(benchmark::State& state, bool nullRenderer) {
    const auto data = std::filesystem::temp_directory_path() / "vantor-bench-showcase";
    engine::GameHost host({.headless = true, .dataDir = data, .freshData = true, .seed = 3, .echoLog = false,
                           .nullRenderer = nullRenderer, .openAudioDevice = false});
    engine::Runtime& rt = host.runtime();
    scenes::RegisterAll(rt);
    rt.LoadScene("Showcase");
    rt.RunFrames(30);
    for (auto _ : state) {
        rt.Step(1.f / 60);
        host.DrawFrame();
    }
}

void BM_ShowcaseFrameSoftware(benchmark::State& state) { ShowcaseFrame(state, false); }
void BM_ShowcaseFrameNull(benchmark::State& state) { ShowcaseFrame(state, true); }
BENCHMARK(BM_ShowcaseFrameSoftware)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowcaseFrameNull)->Unit(benchmark::kMicrosecond);

}  // namespace
