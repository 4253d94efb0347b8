/*
 * Measures two parts of start-up: bringing up the whole module chain, and reading and parsing the
 * data files on their own. The first builds a new runtime in each iteration, wires the modules
 * into a loader and steps frames until the loader has counted them all. The second collects the
 * file list before timing, so only reading and parsing are measured. Both work on the real assets
 * folder.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/facebook/facebook_manager.h"
#include "framework/firebase/firebase_auth_manager.h"
#include "framework/firebase/firebase_core_manager.h"
#include "framework/firebase/firebase_remote_config_manager.h"
#include "framework/firebase/firebase_storage_manager.h"
#include "framework/module/vantor_metagame.h"
#include "framework/module/vantor_modules_loader.h"
#include "platform/files/files.h"
#include "platform/services/local_services.h"
#include "platform/storage/settings_store.h"
#include "presentation/csv/csv_serializer.h"
#include "presentation/language/language_action_manager.h"
#include "presentation/language/language_manager.h"

namespace {

namespace fs = std::filesystem;
using namespace Vantor;

const fs::path kAssets = fs::path(VANTOR_SOURCE_DIR) / "assets";

// Owns a temporary folder for as long as the object lives. If the folder cannot be made, path
// stays empty.
struct TempData {
    fs::path path;
    TempData() {
        std::string pattern = (fs::temp_directory_path() / "vantor-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~TempData() {
        // The error_code overload reports a failed removal here instead of throwing from the
        // destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// One start-up of every module of the framework and localization, from the scene's creation
// to the last report, on the game's real parameter and translation files, with the stand-ins
// answering at once (the target is under 50 ms). Frames are stepped as fast as they go.
void BM_ModuleChainStartUp(benchmark::State& state) {
    TempData data;
    int64_t frames = 0;
    for (auto _ : state) {
        // Runtime, services and modules are built and destroyed inside the loop, so each iteration
        // is a start from nothing and its set-up and tear-down are timed too.
        engine::Runtime rt(engine::RuntimeOptions{.echoLog = false});
        rt.Provide(std::make_unique<engine::Folders>(kAssets / "StreamingAssets", kAssets / "Resources", data.path));
        // Settings live in memory and are new each time, so no iteration sees values saved by an
        // earlier one.
        auto& store = rt.Provide(std::make_unique<engine::MemorySettingsStore>());
        rt.Alias<engine::SettingsStore>(store);
        engine::LocalServicesSettings settings;
        settings.systemLanguage = "Spanish";
        engine::InstallLocalServices(rt, settings);

        // Both elements are created inactive, so the loader's module pointers can be filled in
        // before anything is switched on below.
        engine::Element& meta = rt.CreateElement("Metagame", false);
        meta.AddComponent<VantorMetagame>();
        auto& loader = rt.CreateElement("Loader", false).AddComponent<VantorModulesLoader>();
        loader.firebaseCoreModule = &meta.AddChild("Core").AddComponent<Firebase::FirebaseCoreManager>();
        loader.firebaseAuthModule = &meta.AddChild("Auth").AddComponent<Firebase::FirebaseAuthManager>();
        loader.facebookModule = &meta.AddChild("Facebook").AddComponent<FacebookManager>();
        loader.firebaseSecondaryModules = {
            &meta.AddChild("RemoteConfig").AddComponent<Firebase::FirebaseRemoteConfigManager>(),
            &meta.AddChild("Storage").AddComponent<Firebase::FirebaseStorageManager>()};
        loader.dataModules = {&meta.AddChild("Language").AddComponent<Language::LanguageManager>()};
        loader.actionModules = {&meta.AddChild("LanguageActions").AddComponent<Language::LanguageActionManager>()};
        meta.SetActive(true);
        loader.element().SetActive(true);
        // The total is zero until the loader has counted its modules. Without the second test, 0 <
        // 0 would end the loop before the first step.
        while (loader.loadedModules < loader.totalModules || loader.totalModules == 0) {
            rt.Step(1.f / 60);
            ++frames;
            // Keeps a chain that never completes from hanging the benchmark.
            if (frames > 1'000'000) {
                state.SkipWithError("the chain did not finish");
                break;
            }
        }
        // Checks the result as well as the count: finishing without any translated strings is
        // reported as an error.
        if (Language::LanguageActionManager::instance->currLocaleStrings.empty())
            state.SkipWithError("no translation was loaded");
    }
    // The sum over all iterations is divided by their number, so 600 frames in 3 iterations are
    // shown as 200.
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ModuleChainStartUp)->Unit(benchmark::kMillisecond);

// Reads and parses every parameter file and every translation file under assets/ (the
// target is under 20 ms).
void BM_ReadAndParseParameterAndTranslationFiles(benchmark::State& state) {
    std::vector<fs::path> json, csv;
    for (const auto& entry : fs::recursive_directory_iterator(kAssets / "StreamingAssets")) {
        if (!entry.is_regular_file()) continue;
        const fs::path& p = entry.path();
        // Level files are content of their own, not parameters.
        if (p.extension() == ".json" && p.parent_path().filename() != "Levels") json.push_back(p);
        if (p.extension() == ".csv" && p.parent_path().filename() == "Languages") csv.push_back(p);
    }
    // With either list empty the timing would leave out half of the work, so the run stops with an
    // error.
    if (json.empty() || csv.empty()) {
        state.SkipWithError("no parameter or translation files under assets/");
        return;
    }
    size_t bytes = 0;
    for (auto _ : state) {
        for (const auto& file : json) {
            auto text = engine::ReadTextFile(file);
            if (!text) continue;
            bytes += text->size();
            // The false turns exceptions off: malformed text yields a discarded value and the loop
            // goes on.
            auto parsed = nlohmann::ordered_json::parse(*text, nullptr, false);
            // Keeps the compiler from dropping a parse whose result is otherwise unused.
            benchmark::DoNotOptimize(parsed);
        }
        for (const auto& file : csv) {
            auto text = engine::ReadTextFile(file);
            if (!text) continue;
            bytes += text->size();
            auto rows = CSVSerializer::ParseCSV(*text, ',');
            benchmark::DoNotOptimize(rows);
        }
    }
    // The library expects the total over all iterations, which is why bytes is never reset inside
    // the loop.
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.counters["json files"] = static_cast<double>(json.size());
    state.counters["csv files"] = static_cast<double>(csv.size());
}
BENCHMARK(BM_ReadAndParseParameterAndTranslationFiles)->Unit(benchmark::kMillisecond);

}  // namespace
