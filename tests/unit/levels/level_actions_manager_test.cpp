/*
 * Tests what happens when a level is started, failed or completed: which reward set applies, what
 * is paid and what is stored. The first part calls ChooseRewardSet directly with a table of
 * conditions. The second runs LevelActionsManager on the levels fixture, where a level has to be
 * selected before it is started, failed or completed, and compares coins, stored keys, log entries
 * and the events raised. The start functions come after any stored value a test prepares, so the
 * managers begin from that state.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "levels/levels_fixture.h"

namespace {

using engine::LogLevel;
using Vantor::Level::ChooseRewardSet;
using Vantor::Level::LevelActionsManager;
using Vantor::Level::LevelsDefaultParamFile;
using Vantor::Level::RewardSetParam;
using Type = LevelsDefaultParamFile::ConditionType;

// ---- The choice of reward set ----

struct Condition {
    Type type;
    int64_t value;
};

struct ChoiceCase {
    const char* name;
    std::vector<Condition> sets;
    float time;
    int64_t score;
    int chosen;  // index into sets, -1 for none
};

// Turns each row into reward sets without rewards, as only their conditions take part in the
// choice.
class RewardSetChoice : public testing::TestWithParam<ChoiceCase> {};

TEST_P(RewardSetChoice, FollowsTheConditionTypes) {
    const ChoiceCase& c = GetParam();
    std::vector<RewardSetParam> sets;
    for (const Condition& condition : c.sets) sets.push_back({{condition.type, condition.value}, {}});
    const RewardSetParam* chosen = ChooseRewardSet(sets, c.time, c.score);
    if (c.chosen < 0) {
        EXPECT_EQ(chosen, nullptr);
    } else {
        // Compares addresses and not contents, so the result must point into the given list. That
        // is also what tells equal sets apart, as in FirstOfEqualScores.
        EXPECT_EQ(chosen, &sets[static_cast<size_t>(c.chosen)]);
    }
}

// A set without a condition wins over the others, the first one if there are several. Otherwise,
// score sets shut out time sets: with a score of 30 the set for 100 is missed, and the time set
// for 60 isn't tried although 10 would meet it. Among score sets the highest one reached counts,
// so 80 takes the 50 and not the 100. Among time sets the shortest one met counts: 25 takes the
// first 30, 45 takes the 60 and 70 takes none. A limit met exactly is enough.
INSTANTIATE_TEST_SUITE_P(
    Cases, RewardSetChoice,
    testing::Values(
        ChoiceCase{"BestScoreReached", {{Type::Score, 100}, {Type::Score, 50}, {Type::Time, 60}}, 10, 80, 1},
        ChoiceCase{"ScoreSetsHideTimeSets", {{Type::Score, 100}, {Type::Time, 60}}, 10, 30, -1},
        ChoiceCase{"QuickestTimeMet", {{Type::Time, 60}, {Type::Time, 30}, {Type::Time, 30}}, 25, 0, 1},
        ChoiceCase{"SlowerTimeMet", {{Type::Time, 60}, {Type::Time, 30}, {Type::Time, 30}}, 45, 0, 0},
        ChoiceCase{"NoTimeMet", {{Type::Time, 60}, {Type::Time, 30}, {Type::Time, 30}}, 70, 0, -1},
        ChoiceCase{"TimeExactlyMet", {{Type::Time, 30}}, 30, 0, 0},
        ChoiceCase{"ScoreMustBeAboveZero", {{Type::Score, 0}, {Type::Score, 10}}, 0, 0, -1},
        ChoiceCase{"FirstOfEqualScores", {{Type::Score, 50}, {Type::Score, 50}}, 0, 60, 0},
        ChoiceCase{"UnconditionalWins",
                   {{Type::Score, 10}, {Type::Time, 5}, {Type::None, 0}, {Type::None, 0}},
                   99,
                   999,
                   2},
        ChoiceCase{"NoSets", {}, 0, 0, -1}),
    [](const testing::TestParamInfo<ChoiceCase>& param) { return std::string(param.param.name); });

// ---- Completing, starting and failing levels ----

class LevelFlow : public levels_test::LevelsTest {
  protected:
    // The events are static members of LevelActionsManager and not tied to one instance, so the
    // fixture holds its subscriptions and collects what is raised for the tests to compare.
    LevelFlow()
        : completed_(LevelActionsManager::OnLevelComplete.Subscribe(
              [this](int32_t level, float time, int64_t score, const RewardSetParam* set) {
                  completions.push_back({level, time, score, set});
              })),
          started_(LevelActionsManager::OnLevelStarted.Subscribe(
              [this](int32_t level) { starts.push_back(level); })),
          failed_(LevelActionsManager::OnLevelFailed.Subscribe(
              [this](int32_t level, float, int64_t) { failures.push_back(level); })) {}

    // levelComplete takes no level number, it works on the selected one; the selection must come
    // first. The three flags are the stars, and no parent is given for a popup.
    void Complete(int level, float time = 0, int64_t score = 0) {
        actions->SetSelectedLevel(level);
        actions->levelComplete(time, score, false, false, false, nullptr, "Default", 4);
    }
    // Reads the store and not the manager, so a test can tell a stored advance from one held in
    // memory. A missing key gives -1, which is no level.
    int StoredCurrLevel() const { return store.GetInt("key_curr_level", -1); }

    struct Completion {
        int32_t level;
        float time;
        int64_t score;
        // Points into the level data; null when no set applied.
        const RewardSetParam* set;
    };
    std::vector<Completion> completions;
    std::vector<int32_t> starts, failures;

  private:
    // Declared after the lists on purpose of lifetime: members are destroyed in reverse order, so
    // the subscriptions go before the lists their handlers write to.
    engine::Subscription completed_, started_, failed_;
};

TEST_F(LevelFlow, CompletingTheCurrentLevelPaysAndAdvances) {
    store.SetInt("key_curr_level", 7);
    StartAll();
    ASSERT_EQ(actions->getCurrLevel(), 7);
    Complete(7, 12.5f, 40);
    // The fixture starts with 100 coins and level 7 pays 10.
    EXPECT_EQ(Coins(), 110);
    EXPECT_EQ(actions->getCurrLevel(), 8);
    EXPECT_EQ(StoredCurrLevel(), 8);
    EXPECT_EQ(store.GetString("key_currency_currency_coin_data"),
              R"({"Id":"currency_coin","Amount":110,"LevelUnlock":0})");
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0].level, 7);
    EXPECT_EQ(completions[0].time, 12.5f);
    EXPECT_EQ(completions[0].score, 40);
    // Levels count from 1 and the list from 0, so level 7 is entry 6.
    EXPECT_EQ(completions[0].set, &data->DefaultParams.levels[6].rewardSets[0]);
    EXPECT_FALSE(store.HasUnsavedChanges());

    // A replay of an earlier level pays its set again and leaves the current level alone.
    Complete(3);
    // Level 3 pays 30 coins and a hint: 110 + 30 = 140.
    EXPECT_EQ(Coins(), 140);
    EXPECT_EQ(Hints(), 1);
    EXPECT_EQ(actions->getCurrLevel(), 8);
    EXPECT_EQ(StoredCurrLevel(), 8);
    EXPECT_EQ(completions.size(), 2u);
    EXPECT_EQ(CountLevel(LogLevel::Error), 0u);
}

TEST_F(LevelFlow, LevelsOutOfRangeDoNothing) {
    store.SetInt("key_curr_level", 11);
    StartAll();
    struct Case {
        int level;
        const char* error;
    };
    // Two different checks answer here: a number above the maximum gets its own message, and a
    // number within it but without settings is reported as not configured.
    const Case cases[] = {
        {0, "Error: No existe configuración para el nivel 0"},
        {-2, "Error: No existe configuración para el nivel -2"},
        {11, "Error: No existe configuración para el nivel 11"},  // within maxLevels, no settings
        {13, "Error: nivel seleccionado 13 es mayor al máximo configurado para este juego"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        actions->SetSelectedLevel(c.level);
        // Cleared for each case, so the count below sees just the one error of this completion.
        rt.log().ClearCaptured();
        const int saves = store.SaveCount();
        actions->levelComplete(0, 0, true, true, true, nullptr, "Default", 4);
        EXPECT_TRUE(rt.log().Contains(c.error, LogLevel::Error));
        EXPECT_EQ(CountLevel(LogLevel::Error), 1u);
        // A refused completion must not write to the store either, even with all three stars
        // passed.
        EXPECT_EQ(store.SaveCount(), saves);
    }
    EXPECT_EQ(Coins(), 100);
    EXPECT_EQ(actions->getCurrLevel(), 11);
    EXPECT_TRUE(completions.empty());
}

TEST_F(LevelFlow, AnUnknownRewardIdIsSkippedAndTheCompletionGoesOn) {
    store.SetInt("key_curr_level", 5);
    StartAll();
    // Level 5 lists a currency that doesn't exist next to 5 coins. The unknown one is logged, the
    // coins are still paid (100 + 5) and the level advances.
    Complete(5);
    EXPECT_EQ(ErrorsContaining("Error: Currency currency_gem no existe"), 1u);
    EXPECT_EQ(Coins(), 105);
    EXPECT_EQ(StoredCurrLevel(), 6);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_NE(completions[0].set, nullptr);
}

TEST_F(LevelFlow, WithoutAQualifyingSetNothingIsPaidAndTheLevelStillAdvances) {
    store.SetInt("key_curr_level", 6);
    StartAll();
    // One point short of the 100 that level 6 asks for. The completion event is still raised, with
    // a null set.
    Complete(6, 0, 99);
    EXPECT_EQ(Coins(), 100);
    EXPECT_EQ(StoredCurrLevel(), 7);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0].set, nullptr);
}

TEST_F(LevelFlow, StarsAreStoredWithTheCompletion) {
    store.SetInt("key_curr_level", 2);
    StartAll();
    actions->SetSelectedLevel(2);
    actions->levelComplete(0, 0, true, false, true, nullptr, "Default", 4);
    // Stars are numbered from 0 here, in the order of the flags; the missed middle one must not be
    // filled in.
    EXPECT_TRUE(actions->IsStarObtained(2, 0));
    EXPECT_FALSE(actions->IsStarObtained(2, 1));
    EXPECT_TRUE(actions->IsStarObtained(2, 2));
}

TEST_F(LevelFlow, StartAndFailUseTheSelectedLevel) {
    StartAll();
    actions->SetSelectedLevel(4);
    actions->LevelStart();
    // Starting the same level again counts as another attempt and raises the event again.
    actions->LevelStart();
    EXPECT_EQ(starts, (std::vector<int32_t>{4, 4}));
    EXPECT_EQ(data->GetLevelRetryAttempts(4), 2);
    actions->LevelFailed(3, 0, nullptr, "Default", 4);
    EXPECT_EQ(failures, std::vector<int32_t>{4});
    EXPECT_EQ(actions->getCurrLevel(), 1) << "failing advances nothing";
}

TEST_F(LevelFlow, StarCountsComeFromTheLevelFile) {
    StartAll();
    // The level files are added after the managers have started and are still found, so they are
    // read when asked for.
    Asset("Vantor/Levels/level_1.json", levels_test::LevelFile("2"));
    Asset("Vantor/Levels/level_2.json", levels_test::LevelFile("two"));
    Asset("Vantor/Levels/level_3.json", levels_test::LevelFile(""));
    Asset("Vantor/Levels/level_4.json", "{broken");
    EXPECT_EQ(actions->getTotalStars(1), 2);
    // A count that can't be used gives 0 and not a failure. The word is reported as a warning, the
    // unreadable file as an error.
    EXPECT_EQ(actions->getTotalStars(2), 0);
    EXPECT_EQ(WarningsContaining("level 2: the star count \"two\" is not a whole number"), 1u);
    EXPECT_EQ(actions->getTotalStars(3), 0);
    EXPECT_EQ(actions->getTotalStars(4), 0);
    EXPECT_EQ(ErrorsContaining("the level file level_4.json cannot be read"), 1u);
    // Level 9 has no file at all, which gives an empty optional.
    EXPECT_FALSE(actions->getLevelData(9).has_value());
}

TEST_F(LevelFlow, StarSpritesOnlyForStarsTheLevelsHave) {
    StartEconomy();
    Pictures({"Icons/star_locked", "Icons/star_unlocked"});
    // Three sprite pairs are configured but only two stars: index 2 has a picture and must still
    // give null, as must a negative index.
    StartData(R"({"hasStars": true, "totalStars": 2, "starSpriteParams": [
        {"lockedSprite": "Icons/star_locked", "unlockedSprite": "Icons/star_unlocked"},
        {"lockedSprite": "Icons/star_locked", "unlockedSprite": "Icons/star_unlocked"},
        {"lockedSprite": "Icons/star_locked", "unlockedSprite": "Icons/star_unlocked"}]})");
    StartActions();
    EXPECT_NE(actions->getLockedStarSprite(1), nullptr);
    EXPECT_NE(actions->getUnlockedStarSprite(0), nullptr);
    EXPECT_EQ(actions->getLockedStarSprite(2), nullptr);
    EXPECT_EQ(actions->getUnlockedStarSprite(-1), nullptr);
}

TEST_F(LevelFlow, PoweredUpIsStored) {
    StartAll();
    actions->SetPoweredUp(true);
    EXPECT_TRUE(actions->IsPoweredUp());
    EXPECT_EQ(store.GetInt("key_level_poweredup"), 1);
    actions->SetPoweredUp(false);
    EXPECT_FALSE(actions->IsPoweredUp());
}

}  // namespace
