/*
 * Exercises the module that keeps level progress in a key-value store and reads level texts from
 * files. Each test starts it with a parameter text, through StartData or by hand, then compares
 * the store, the log and the values returned. The store outlives a single manager, so a second
 * StartData acts as the next launch. Star counting is a parameterised suite whose cases differ in
 * the star settings and the flags of each completion.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "levels/levels_fixture.h"
#include "platform/files/files.h"

namespace {

using engine::LogLevel;
using Vantor::Level::LevelManager;

class LevelManagerTest : public levels_test::LevelsTest {};

TEST_F(LevelManagerTest, ANewPlayerStartsAtLevelOneWithNothingStored) {
    int reported = 0;
    auto& manager = AddModule<LevelManager>("LevelManager");
    // Subscribed before Init because the report comes during Init: no frame is run before the
    // count is checked.
    auto counted = manager.Initialized.Subscribe([&] { ++reported; });
    Asset("Vantor/levels_params.json", levels_test::kLevelsParams);
    manager.Init();
    EXPECT_EQ(reported, 1);
    EXPECT_TRUE(rt.log().Contains("Level Manager inicializado", LogLevel::Info));
    EXPECT_EQ(manager.CurrLevel, 1);
    EXPECT_EQ(manager.SelectedLevel(), 0);
    EXPECT_FALSE(manager.PoweredUp());
    EXPECT_EQ(manager.LevelsVersionCode(), 0);
    EXPECT_EQ(manager.GetLevelRetryAttempts(4), 0);
    EXPECT_EQ(manager.DefaultParams.maxLevels, 12);
    EXPECT_EQ(manager.LockedStarsSpritesDict.size(), 3u);
    EXPECT_EQ(manager.UnlockedStarsSpritesDict.size(), 3u);
    // Falling back to defaults writes nothing, so a first start makes no save.
    EXPECT_EQ(store.SaveCount(), 0);
}

TEST_F(LevelManagerTest, EveryWriteGoesUnderItsKeyAndIsSavedAtOnce) {
    auto& manager = StartData();
    struct Case {
        const char* key;
        std::function<void()> write;
        int stored;
    };
    // The cases run in order on one manager and build on each other: the retry counter goes to 1,
    // then 2, and the powered-up flag is set before it is cleared.
    const Case cases[] = {
        {"key_curr_level",
         [&] {
             // CurrLevel is a plain field, so it needs an explicit Save; the other cases use
             // methods that save by themselves.
             manager.CurrLevel = 9;
             manager.Save();
         },
         9},
        {"key_selected_level", [&] { manager.SetSelectedLevel(4); }, 4},
        {"key_level_poweredup", [&] { manager.SetPoweredUp(true); }, 1},
        {"key_curr_level_versioncode", [&] { manager.SetLevelsVersionCode(3); }, 3},
        {"key_level_retry_attempts_4", [&] { manager.AddLevelRetryAttempt(4); }, 1},
        {"key_level_retry_attempts_4", [&] { manager.AddLevelRetryAttempt(4); }, 2},
        {"key_level_poweredup", [&] { manager.SetPoweredUp(false); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const int saves = store.SaveCount();
        c.write();
        // The fallback -1 is no case's value, so a missing key cannot pass for a stored 0.
        EXPECT_EQ(store.GetInt(c.key, -1), c.stored);
        EXPECT_EQ(store.SaveCount(), saves + 1);
        EXPECT_FALSE(store.HasUnsavedChanges());
    }
    EXPECT_EQ(manager.GetLevelRetryAttempts(4), 2);
    EXPECT_EQ(manager.SelectedLevel(), 4);
    // The next start reads the stored level back.
    EXPECT_EQ(StartData().CurrLevel, 9);
}

// Completions of one level, each with its three star flags, and what is stored afterwards.
struct StarsCase {
    const char* name;
    const char* params;
    std::vector<std::array<bool, 3>> completions;
    std::array<int, 3> stored;  // -1: the key is never written
    std::array<bool, 3> obtained;
};

class LevelStars : public LevelManagerTest, public testing::WithParamInterface<StarsCase> {};

TEST_P(LevelStars, CountsEachStarPerCompletion) {
    const StarsCase& c = GetParam();
    auto& manager = StartData(c.params);
    for (const auto& flags : c.completions) manager.SaveStarsObtained(5, flags[0], flags[1], flags[2]);
    for (int star = 1; star <= 3; ++star) {
        // Stars count from 1 in the keys but from 0 in IsStarObtained: star 1 is
        // key_level_5_star_1_obtained and index 0.
        const std::string key = "key_level_5_star_" + std::to_string(star) + "_obtained";
        SCOPED_TRACE(key);
        if (c.stored[star - 1] < 0) {
            EXPECT_FALSE(store.HasKey(key));
        } else {
            // A star within totalStars that was not earned is still written, as 0, unlike a star
            // beyond the total, which gets no key.
            EXPECT_EQ(store.GetInt(key, -1), c.stored[star - 1]);
        }
        EXPECT_EQ(manager.IsStarObtained(5, star - 1), c.obtained[star - 1]);
    }
    EXPECT_FALSE(manager.IsStarObtained(5, -1));
    EXPECT_FALSE(manager.IsStarObtained(5, 3));
    EXPECT_FALSE(manager.IsStarObtained(6, 0)) << "another level";
    EXPECT_FALSE(store.HasUnsavedChanges());
}

// In ThreeCompletions star 1 is earned in all three runs and stored as 3, star 2 once as 1, star 3
// never, as 0. With totalStars 2 the third flag is ignored even when true, and with hasStars false
// no flag leaves a key, whatever totalStars says.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelStars,
    testing::Values(StarsCase{"ThreeCompletions",
                              R"({"hasStars": true, "totalStars": 3})",
                              {{true, true, false}, {true, false, false}, {true, false, false}},
                              {3, 1, 0},
                              {true, true, false}},
                    StarsCase{"TwoStarsPerLevel",
                              R"({"hasStars": true, "totalStars": 2})",
                              {{true, true, true}},
                              {1, 1, -1},
                              {true, true, false}},
                    StarsCase{"TotalStarsDefaultsToThree",
                              R"({"hasStars": true})",
                              {{false, false, true}},
                              {0, 0, 1},
                              {false, false, true}},
                    StarsCase{"NoStars",
                              R"({"hasStars": false, "totalStars": 3})",
                              {{true, true, true}},
                              {-1, -1, -1},
                              {false, false, false}}),
    [](const testing::TestParamInfo<StarsCase>& param) { return std::string(param.param.name); });

TEST_F(LevelManagerTest, MissingStarSpritesWarnAndTheOthersAreLoaded) {
    // One entry for three stars: index 0 gets its sprites, indexes 1 and 2 bring one warning each,
    // and initialisation still finishes.
    auto& manager = StartData(R"({"hasStars": true, "totalStars": 3,
        "starSpriteParams": [{"lockedSprite": "Icons/star_locked", "unlockedSprite": "Icons/star_unlocked"}]})");
    EXPECT_EQ(manager.LockedStarsSpritesDict.size(), 1u);
    EXPECT_EQ(WarningsContaining("has no starSpriteParams entry for star 1"), 1u);
    EXPECT_EQ(WarningsContaining("has no starSpriteParams entry for star 2"), 1u);
    EXPECT_TRUE(rt.log().Contains("Level Manager inicializado"));
}

TEST_F(LevelManagerTest, ABrokenParameterFileKeepsTheStoredProgress) {
    store.SetInt("key_curr_level", 6);
    // Text where maxLevels needs a number makes the file fail with one error that names it.
    // maxLevels is then 0, while the level stored beforehand is still read.
    auto& manager = StartData(R"({"maxLevels": "many"})");
    EXPECT_EQ(ErrorsContaining("Vantor/levels_params.json: "), 1u);
    EXPECT_EQ(manager.DefaultParams.maxLevels, 0);
    EXPECT_EQ(manager.CurrLevel, 6);
    EXPECT_TRUE(manager.initialized);
}

TEST_F(LevelManagerTest, TheDownloadedLevelFileWins) {
    auto& manager = StartData();
    // Written after the module has started, so the lookup has to happen at the getLevelData call,
    // not at start-up. Level 3 exists in both folders to show which one wins.
    Asset("Vantor/Levels/level_2.json", "shipped 2");
    Asset("Vantor/Levels/level_3.json", "shipped 3");
    DataFile("Vantor/Levels/unzipped/level_3.json", "downloaded 3");
    DataFile("Vantor/Levels/unzipped/level_41.json", "downloaded 41");

    struct Case {
        int level;
        // No value means that neither folder has the level, as with 7; only that case expects a
        // warning.
        std::optional<std::string> text;
        const char* line;
    };
    const Case cases[] = {
        {2, "shipped 2", "Retornando archivo desde el Streaming Assets Path"},
        {3, "downloaded 3", "Retornando archivo desde el Persistent Data Path"},
        // A level only the pack has is read without a word about the missing shipped copy.
        {41, "downloaded 41", "Retornando archivo desde el Persistent Data Path"},
        {7, std::nullopt, "Retornando archivo desde el Streaming Assets Path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Cleared for each case, so the log line and the warning count belong to this one call.
        rt.log().ClearCaptured();
        EXPECT_EQ(manager.getLevelData(c.level), c.text);
        EXPECT_TRUE(rt.log().Contains(c.line, LogLevel::Info));
        EXPECT_EQ(CountLevel(LogLevel::Warning), c.text ? 0u : 1u);
    }
}

}  // namespace
