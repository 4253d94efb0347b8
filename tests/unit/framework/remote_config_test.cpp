/*
 * Follows game parameters from their sources to the typed values the game reads: default files in
 * the streaming assets, remote values from a developer file and a stored debug override. The tests
 * first write the files and set how the local services behave, then start the cloud modules,
 * because defaults are registered and values fetched during that start. The results are read
 * through FirebaseRemoteConfigManager as raw values and through DataDefaultParamsHelper as a
 * parsed Sample. Loops over cases stop the modules between passes and count log lines, so the log
 * has to be cleared at the right moments.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "framework/params/data_default_params_helper.h"
#include "framework/params/remote_config_params.h"
#include "framework/params/vantor_streaming_assets_helper.h"
#include "module_fixture.h"

namespace Vantor {
namespace {

using Firebase::FirebaseRemoteConfigManager;

// The built-in values differ from those of each source below, so a Sample that was never filled
// cannot pass for a loaded one.
struct Sample {
    int coins = -1;
    std::string name = "built-in";
    bool operator==(const Sample&) const = default;
};
ENGINE_JSON_RECORD(Sample, coins, name)

constexpr const char* kKey = "levels_params";
// Follows the "Vantor/" + name + ".json" pattern of the parameter table. This matters because
// GetRemoteParam is given the key alone and still has to reach this file.
constexpr const char* kFile = "Vantor/levels_params.json";
// Also compared as raw text, so its spacing counts.
constexpr const char* kDefaultText = R"({"coins": 10, "name": "default file"})";

class RemoteConfigTest : public framework_test::ModuleTest {
protected:
    // Ends the modules of an earlier case so that the next one starts afresh.
    void StopCloud() {
        // Modules are found by element name, and names that a case did not create are skipped. The
        // frame that follows lets the destruction take effect before the same names are used
        // again; the log is cleared last so that lines from stopping are not counted.
        for (const char* name : {"Core", "Auth", "RemoteConfig", "Storage"})
            if (auto* e = rt.Find(name)) e->Destroy();
        Frames(1);
        rt.log().ClearCaptured();
    }
    void RemoteValues(const std::string& json) { DataFile("remote_config.json", json); }
};

TEST_F(RemoteConfigTest, ReadsAssetFilesAndWarnsNamingAMissingOne) {
    Asset("Vantor/a.json", "{}");
    EXPECT_EQ(VantorStreamingAssetsHelper::readStreamingAssetFileData("Vantor/a.json"), "{}");
    EXPECT_EQ(CountLevel(engine::LogLevel::Warning), 0u);

    EXPECT_EQ(VantorStreamingAssetsHelper::readStreamingAssetFileData("Vantor/missing.json"), std::nullopt);
    EXPECT_EQ(CountLogged("Error al leer el archivo Vantor/missing.json de StreamingAssets: ", engine::LogLevel::Warning),
              1u);
    // A path that climbs out of the asset folder answers nullopt, just as a missing file does.
    EXPECT_EQ(VantorStreamingAssetsHelper::readStreamingAssetFileData("../data/settings.db"), std::nullopt);
    EXPECT_EQ(VantorStreamingAssetsHelper::readStreamingAssetFileData("Vantor"), std::nullopt);  // a folder
}

TEST_F(RemoteConfigTest, WritesAssetFilesCreatingFolders) {
    // The Levels folder does not exist yet, so the write has to create it first.
    EXPECT_TRUE(VantorStreamingAssetsHelper::writeStreamingAssetFileData("Vantor/Levels/level_9.json", "{\"n\":9}"));
    EXPECT_EQ(VantorStreamingAssetsHelper::readStreamingAssetFileData("Vantor/Levels/level_9.json"), "{\"n\":9}");
    // Writing refuses paths outside the asset folder too, and reports it by returning false.
    EXPECT_FALSE(VantorStreamingAssetsHelper::writeStreamingAssetFileData("../outside.json", "x"));
}

TEST_F(RemoteConfigTest, TheTwentyThreeKeysInOrder) {
    const auto& params = RemoteConfigParams::remoteConfigParams();
    ASSERT_EQ(params.size(), 23u);
    // The first, thirteenth and last entries pin the order; the loop below checks how the file
    // names are formed.
    EXPECT_EQ(params.front().paramName, "currencies_params");
    EXPECT_EQ(params[12].paramName, "free_coins");
    EXPECT_EQ(params[12].file, "Vantor/free_coins.json");
    EXPECT_EQ(params.back().file, "Vantor/revive_popup_params.json");
    for (const auto& p : params) {
        if (p.paramName != "free_coins") {
            EXPECT_EQ(p.file, "Vantor/" + p.paramName + ".json");
        }
    }
}

TEST_F(RemoteConfigTest, RegistersDefaultFilesAndSkipsAMissingOne) {
    // Each file contains its own key, so a value registered under the wrong key would show. One of
    // the 23 files is left out, which gives the 22 defaults and the single warning expected below.
    for (const auto& p : RemoteConfigParams::remoteConfigParams())
        if (p.paramName != "ads_params") Asset(p.file, "{\"key\":\"" + p.paramName + "\"}");
    Services();
    StartCloud();
    EXPECT_EQ(remoteConfig->DefaultParams().size(), 22u);
    EXPECT_EQ(remoteConfig->DefaultParams().count("ads_params"), 0u);
    EXPECT_EQ(CountLevel(engine::LogLevel::Warning), 1u);
    EXPECT_EQ(CountLogged("Vantor/ads_params.json", engine::LogLevel::Warning), 1u);
    // A key without a default or a remote value reads as an empty string, not as an error.
    EXPECT_EQ(remoteConfig->GetStringValue("ads_params"), "");
    EXPECT_EQ(remoteConfig->GetStringValue("lives_params"), "{\"key\":\"lives_params\"}");
    EXPECT_TRUE(remoteConfig->FetchResult());
    EXPECT_TRUE(rt.log().Contains("Obtenidos parámetros de Remote Config de Firebase :)", engine::LogLevel::Info));
}

TEST_F(RemoteConfigTest, RemoteValuesFromTheDeveloperFileWinOnceActivated) {
    Asset(kFile, kDefaultText);
    // Three kinds of value: a string is handed out as its text, an object as compact JSON text,
    // and a number can be read as a long.
    RemoteValues(R"({"levels_params": "{\"coins\": 99}", "ads_params": {"banner": true}, "count": 7})");
    auto& services = Services();
    services.remoteConfig.SetBehaviour({engine::ServiceMode::Works, 0});
    // The modules are started by hand here, so that the test can stop in the very frame in which
    // the remote configuration reports.
    core = &AddModule<Firebase::FirebaseCoreManager>("Core");
    ASSERT_TRUE(rt.RunUntil([&] { return core->initialized; }, 10));
    remoteConfig = &AddModule<FirebaseRemoteConfigManager>("RemoteConfig");
    remoteConfig->Init();
    ASSERT_TRUE(rt.RunUntil([&] { return remoteConfig->initialized; }, 10));
    // Activation was requested, not awaited: this frame still reads the defaults.
    EXPECT_EQ(remoteConfig->GetStringValue(kKey), kDefaultText);
    // One frame is enough for the requested activation to replace the defaults.
    Frames(1);
    EXPECT_EQ(remoteConfig->GetStringValue(kKey), "{\"coins\": 99}");
    EXPECT_EQ(remoteConfig->GetStringValue("ads_params"), "{\"banner\":true}");
    EXPECT_EQ(remoteConfig->GetLongValue("count"), 7);
    EXPECT_EQ(remoteConfig->GetValue(kKey).source, engine::RemoteValueSource::Remote);
}

// Whatever the fetch does, the module must still become initialized, or the start-up chain would
// wait for it; only FetchResult and the log tell the outcomes apart.
TEST_F(RemoteConfigTest, FetchOutcomes) {
    struct Case {
        const char* name;
        engine::ServiceBehaviour behaviour;
        std::string remoteFile;  // empty: none
        bool fetchResult;
        const char* errorLine;  // nullptr: none
        // The slow case waits 1.0 s of game time, which is 60 frames at 60 frames a second.
        int minFrames;          // at least this many frames from Init to Initialized
    };
    const Case cases[] = {
        {"works without a remote file", {}, "", true, nullptr, 1},
        {"fails: no network", {engine::ServiceMode::Fails, 0}, "", false,
         "Error al obtener parámetros de Remote Config de Firebase: The fetch did not complete: no network", 1},
        {"unavailable", {engine::ServiceMode::Unavailable, 0}, "", false,
         "Error al obtener parámetros de Remote Config de Firebase: The remote configuration service is unavailable", 1},
        {"a broken remote file", {}, "[1, 2", false, "Error al obtener parámetros de Remote Config de Firebase: ", 1},
        {"slow: a second of game time", {engine::ServiceMode::Works, 1.0}, "", true, nullptr, 60},
    };
    auto& services = Services();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StopCloud();
        // Removes the file of the previous case, since an empty remoteFile means that none exists.
        std::filesystem::remove(DataPath("remote_config.json"));
        if (!c.remoteFile.empty()) RemoteValues(c.remoteFile);
        services.remoteConfig.SetBehaviour(c.behaviour);
        core = &AddModule<Firebase::FirebaseCoreManager>("Core");
        ASSERT_TRUE(rt.RunUntil([&] { return core->initialized; }, 10));
        remoteConfig = &AddModule<FirebaseRemoteConfigManager>("RemoteConfig");
        // Taken before Init, so the difference covers the whole start.
        const int64_t start = rt.clock().frameCount;
        remoteConfig->Init();
        ASSERT_TRUE(rt.RunUntil([&] { return remoteConfig->initialized; }, 200));
        EXPECT_GE(rt.clock().frameCount - start, c.minFrames);
        EXPECT_EQ(remoteConfig->FetchResult(), c.fetchResult);
        // Exactly one error for a failed fetch and none otherwise; StopCloud has emptied the log
        // for this case.
        EXPECT_EQ(CountLevel(engine::LogLevel::Error), c.errorLine ? 1u : 0u);
        if (c.errorLine) {
            EXPECT_TRUE(rt.log().Contains(c.errorLine, engine::LogLevel::Error));
        }
        // The error comes from the fetch's continuation; the module reports in the next update.
        const auto log = rt.log().Captured();
        // Guards log.back() below.
        ASSERT_FALSE(log.empty());
        // The last line is the same after a failure, which shows that any fetch error is logged
        // before the module reports.
        EXPECT_EQ(log.back().message, "Firebase Remote Config inicializado");
    }
}

TEST_F(RemoteConfigTest, UnavailableServicesReportAtOnceWithoutDefaults) {
    // The default file does exist, so the empty DefaultParams below comes from the unavailable
    // services and not from a missing file.
    Asset(kFile, kDefaultText);
    engine::LocalServicesSettings settings;
    settings.dependencies.mode = engine::ServiceMode::Unavailable;
    Services(settings);
    // The first argument leaves the remote configuration module out; it is added by hand so that
    // no frame passes between Init and the checks.
    StartCloud(false, false);
    EXPECT_FALSE(core->FirebaseAvailable());
    remoteConfig = &AddModule<FirebaseRemoteConfigManager>("RemoteConfig");
    remoteConfig->Init();
    // Already true when Init returns, unlike the fetch cases, which need at least one frame.
    EXPECT_TRUE(remoteConfig->initialized);
    EXPECT_FALSE(remoteConfig->FetchResult());
    EXPECT_TRUE(remoteConfig->DefaultParams().empty());
    EXPECT_EQ(remoteConfig->GetStringValue(kKey), "");
}

// The number readers log an error and answer zero for text they cannot convert, while an absent
// key gives zero silently. Spaces around a number are accepted, as " -7 " shows.
TEST_F(RemoteConfigTest, ConversionsLogAndAnswerZero) {
    RemoteValues(R"({"n": "42", "neg": " -7 ", "pi": "3.25", "word": "abc", "yes": "TRUE", "off": "0"})");
    Services();
    StartCloud(true, false);
    struct Case {
        const char* key;
        int64_t asLong;
        double asDouble;
        int errors;  // from the two number readers
    };
    // "pi" fails as a long but reads as 3.25, which makes one error; "word" fails in both readers,
    // which makes two.
    const Case cases[] = {
        {"n", 42, 42.0, 0}, {"neg", -7, -7.0, 0}, {"pi", 0, 3.25, 1}, {"word", 0, 0.0, 2}, {"absent", 0, 0.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        rt.log().ClearCaptured();
        EXPECT_EQ(remoteConfig->GetLongValue(c.key), c.asLong);
        EXPECT_DOUBLE_EQ(remoteConfig->GetDoubleValue(c.key), c.asDouble);
        EXPECT_EQ(CountLevel(engine::LogLevel::Error), static_cast<size_t>(c.errors));
    }
    rt.log().ClearCaptured();
    // Read again on a clean log, to check the wording of each message.
    remoteConfig->GetLongValue("word");
    remoteConfig->GetDoubleValue("word");
    EXPECT_TRUE(rt.log().Contains("Error: Parámetro word no es de tipo Long ## ", engine::LogLevel::Error));
    EXPECT_TRUE(rt.log().Contains("Error: Parámetro word no es de tipo Double ## ", engine::LogLevel::Error));
    // Letter case does not matter for a boolean, and an absent key reads as false.
    EXPECT_TRUE(remoteConfig->GetBooleanValue("yes"));
    EXPECT_FALSE(remoteConfig->GetBooleanValue("off"));
    EXPECT_FALSE(remoteConfig->GetBooleanValue("absent"));
    // Unlike the number readers, the boolean reader throws on text it cannot convert.
    EXPECT_THROW(remoteConfig->GetBooleanValue("word"), engine::RemoteValueConversionError);
}

// Which source wins for the two generic loaders, with every edge of their fallbacks.
TEST_F(RemoteConfigTest, SourcesOfTheGenericLoaders) {
    struct Case {
        const char* name;
        bool available;
        std::optional<std::string> remote;     // the remote value
        std::optional<std::string> defaults;   // the default file
        std::optional<std::string> debug;      // the stored debug override
        std::optional<Sample> getDefaultParam;  // nullopt: throws
        std::optional<Sample> getRemoteParam;
        // An empty or null remote value counts as no value and falls back silently; text that does
        // not parse adds one of these lines before falling back.
        int parseErrors;  // "Error al parsear defaultParams obtenidos por Remote Config" lines of GetRemoteParam
        // ... and of GetDefaultParam, which also tries the registered default text as a remote value
        int defaultParamErrors = -1;  // -1: as parseErrors
    };
    // Each source has its own coins value, 10, 99 or 5, so the result shows which one was read.
    const Sample fromFile{10, "default file"}, fromRemote{99, "remote"}, fromDebug{5, "debug"};
    const std::string remoteText = R"({"coins": 99, "name": "remote"})";
    const std::string debugText = R"({"coins": 5, "name": "debug"})";
    // The debug override affects GetDefaultParam alone: GetRemoteParam still answers with the
    // remote value or the file in those rows. A broken override makes GetDefaultParam throw
    // instead of trying the next source.
    const Case cases[] = {
        {"remote value wins", true, remoteText, kDefaultText, {}, fromRemote, fromRemote, 0},
        {"no remote value: the registered default", true, {}, kDefaultText, {}, fromFile, fromFile, 0},
        {"empty remote value: the default file, no error", true, "", kDefaultText, {}, fromFile, fromFile, 0},
        {"null remote value: the default file, no error", true, "null", kDefaultText, {}, fromFile, fromFile, 0},
        {"remote value that fails to parse: one error, the file", true, "{\"coins\": \"many\"}", kDefaultText, {},
         fromFile, fromFile, 1},
        {"remote value that is not JSON: one error, the file", true, "<html>", kDefaultText, {}, fromFile, fromFile, 1},
        {"services unavailable: the default file", false, remoteText, kDefaultText, {}, fromFile, fromFile, 0},
        {"debug override wins", true, remoteText, kDefaultText, debugText, fromDebug, fromRemote, 0},
        {"debug override without services", false, {}, kDefaultText, debugText, fromDebug, fromFile, 0},
        {"default file missing, no remote value", true, {}, {}, {}, std::nullopt, std::nullopt, 0},
        {"default file missing, remote value", true, remoteText, {}, {}, fromRemote, fromRemote, 0},
        {"default file broken", true, {}, "{\"coins\": [", {}, std::nullopt, std::nullopt, 0, 1},
        {"debug override broken", true, {}, kDefaultText, "{", std::nullopt, fromFile, 0},
    };
    auto& services = Services();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StopCloud();
        // Files, stored values and modules of the previous row would otherwise decide this one; a
        // row without defaults needs the file to be gone.
        std::filesystem::remove(folders.StreamingAssets() / kFile);
        if (c.defaults) Asset(kFile, *c.defaults);
        // The value is stored as a JSON string, so "null" and "<html>" arrive as plain text. An
        // absent value gives "{}", which is a different case from an empty string.
        RemoteValues(c.remote ? nlohmann::json{{kKey, *c.remote}}.dump() : "{}");
        store.DeleteAll();
        if (c.debug) store.SetString(std::string("key_debug_") + kKey, *c.debug);
        // Set before StartCloud, because the core module finds out during its start whether the
        // services are available.
        services.dependencies.SetBehaviour({c.available ? engine::ServiceMode::Works : engine::ServiceMode::Unavailable});
        StartCloud(true, false);
        // Starting can log lines of its own, such as the warning about a missing default file.
        rt.log().ClearCaptured();

        if (c.getDefaultParam) {
            EXPECT_EQ(DataDefaultParamsHelper::GetDefaultParam<Sample>(kKey, kFile), *c.getDefaultParam);
        } else {
            EXPECT_THROW(DataDefaultParamsHelper::GetDefaultParam<Sample>(kKey, kFile), std::runtime_error);
        }
        // With an override the remote value is not tried, so no such line is expected. Otherwise
        // defaultParamErrors applies when it is set, else parseErrors. For "default file broken"
        // this gives 1 here and 0 for GetRemoteParam below.
        EXPECT_EQ(CountLogged("Error al parsear defaultParams obtenidos por Remote Config: ", engine::LogLevel::Error),
                  static_cast<size_t>(c.debug ? 0 : c.defaultParamErrors >= 0 ? c.defaultParamErrors : c.parseErrors));
        // Cleared again so that the two loaders are counted separately.
        rt.log().ClearCaptured();
        if (c.getRemoteParam) {
            EXPECT_EQ(DataDefaultParamsHelper::GetRemoteParam<Sample>(kKey), *c.getRemoteParam);
        } else {
            EXPECT_THROW(DataDefaultParamsHelper::GetRemoteParam<Sample>(kKey), std::runtime_error);
        }
        EXPECT_EQ(CountLogged("Error al parsear defaultParams obtenidos por Remote Config: ", engine::LogLevel::Error),
                  static_cast<size_t>(c.parseErrors));
    }
}

TEST_F(RemoteConfigTest, RemoteParamWithoutAnyRemoteConfigurationModuleReadsTheFile) {
    Asset(kFile, kDefaultText);
    Services();
    StartCloud(false, false);
    EXPECT_EQ(DataDefaultParamsHelper::GetRemoteParam<Sample>(kKey), (Sample{10, "default file"}));
    // A key that has no file either leaves nothing to fall back to, so the loader throws instead
    // of returning a built-in Sample.
    EXPECT_THROW(DataDefaultParamsHelper::GetRemoteParam<Sample>("no_such_key"), ParamFileError);
}

}  // namespace
}  // namespace Vantor
