// Start-up to the loaded screen, headless: the prescribed waits (3 s logo, 1 s fade, 1 s
// fade-in, 2 s after the last module) pass in game time, so what is measured is the engine's
// and the modules' own work over those frames.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/host/game_host.h"
#include "scenes/scenes.h"

namespace {

void BM_StartupToLoadedScreen(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / "vantor-bench-startup";
    int64_t frames = 0;
    for (auto _ : state) {
        engine::GameHost host({.headless = true, .dataDir = data, .freshData = true, .seed = 5, .echoLog = false,
                               .nullRenderer = true, .openAudioDevice = false});
        engine::Runtime& rt = host.runtime();
        scenes::RegisterAll(rt);
        rt.LoadScene(scenes::kFirstScene);
        const int64_t before = rt.clock().frameCount;
        rt.RunUntil([&] { return rt.activeScene().name() == "LoadedScreen"; }, 60 * 30);
        frames = rt.clock().frameCount - before;
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["game_seconds"] = static_cast<double>(frames) / 60.0;
}
BENCHMARK(BM_StartupToLoadedScreen)->Unit(benchmark::kMillisecond);

}  // namespace
