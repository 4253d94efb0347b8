/*
 * Times Save alone: each iteration changes all the keys while the clock is paused, then writes
 * them to a database in a temporary folder.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/storage/sqlite_settings_store.h"

namespace {

// One Save of 50 changed keys on a real file in the temp folder (the target is under 5 ms).
void BM_SettingsSave50ChangedKeys(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "vantor-bench-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs the string's own writable buffer.
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("no temp folder");
        return;
    }
    std::vector<std::string> keys;
    for (int k = 0; k < 50; ++k) keys.push_back("level" + std::to_string(k) + "_stars");
    {
        // The inner scope closes the store before its folder is removed.
        engine::SqliteSettingsStore store(std::filesystem::path(folder) / "settings.db");
        int round = 0;
        for (auto _ : state) {
            state.PauseTiming();
            // A new value each round keeps every key changed.
            ++round;
            for (const auto& key : keys) store.SetInt(key, round);
            state.ResumeTiming();
            if (!store.Save()) state.SkipWithError("save failed");
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SettingsSave50ChangedKeys)->Unit(benchmark::kMillisecond);

}  // namespace
