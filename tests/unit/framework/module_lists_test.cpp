/*
 * Checks ValidateModuleLists, which takes the names of the start-up modules by group and returns a
 * list of complaints. Sound() supplies a set that passes; the table test breaks a new copy of it
 * in one way per row and looks for the expected complaint in both the returned errors and the
 * captured log. The last test leaves entries out and expects no complaint. The order rules compare
 * groups, so moving a name to another group matters more than its place inside one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/module/module_lists.h"
#include "support/runtime_fixture.h"

namespace Vantor {
namespace {

// The lists of a full game, in a sound order.
ModuleListNames Sound() {
    // The braces fill the struct by position: core, auth, the Facebook slot, then secondary, data
    // and action. Some rows below index into this order: secondary[0] must stay the remote
    // configuration, and data[2] must exist.
    return {"FirebaseCoreManager",
            "FirebaseAuthManager",
            "FacebookManager",
            {"FirebaseRemoteConfigManager", "FirebaseStorageManager", "FirebaseAnalyticsManager",
             "FirebaseEventActionsManager"},
            {"CurrencyManager", "ItemManager", "LevelManager", "LanguageManager", "LivesManager", "ServerTimeManager",
             "LocationManager", "RateUsManager", "TermsOfServicesManager", "DailyRewardsManager", "LadderRewardsManager",
             "MusicSfxManager", "FTUEManager"},
            {"ItemActionsManager", "LevelActionsManager", "LanguageActionManager", "RewardedVideosActionManager",
             "AdsActionManager", "LivesActionManager", "RateUsActionManager", "TermsOfServicesActionManager",
             "DailyRewardActionManager", "LadderRewardActionManager", "FreeCoinsActionManager", "MusicSfxActionManager",
             "IAPActionManager"}};
}

// std::erase removes every equal entry and does nothing when the name is absent, so a misspelt
// name leaves the list as it was.
void Erase(std::vector<std::string>& list, const std::string& name) { std::erase(list, name); }

class ModuleListsTest : public testing_support::RuntimeTest {};

TEST_F(ModuleListsTest, SoundListsPassWithoutALogLine) {
    EXPECT_TRUE(ValidateModuleLists(Sound()).empty());
    EXPECT_TRUE(rt.log().Captured().empty());
}

TEST_F(ModuleListsTest, BrokenOrdersAreRefusedLoudly) {
    struct Case {
        const char* name;
        std::function<void(ModuleListNames&)> breakIt;
        // Matched as a substring, so a row may give just the beginning of the message.
        const char* complaint;
    };
    const Case cases[] = {
        {"remote configuration not first",
         [](ModuleListNames& l) { std::swap(l.secondary[0], l.secondary[1]); },
         "FirebaseRemoteConfigManager must be the first of firebaseSecondaryModules"},
        {"remote configuration missing", [](ModuleListNames& l) { Erase(l.secondary, "FirebaseRemoteConfigManager"); },
         "FirebaseRemoteConfigManager must be the first"},
        {"storage among the actions after the level actions",
         [](ModuleListNames& l) {
             // Storage moves from secondary to the end of action, which puts it in the same group
             // as LevelActionsManager instead of an earlier one.
             Erase(l.secondary, "FirebaseStorageManager");
             l.action.push_back("FirebaseStorageManager");
         },
         "FirebaseStorageManager (actionModules) must start in an earlier group than LevelActionsManager"},
        {"storage missing", [](ModuleListNames& l) { Erase(l.secondary, "FirebaseStorageManager"); },
         "LevelActionsManager relies on FirebaseStorageManager, which is in no list"},
        {"server time in the same group as the lives actions",
         [](ModuleListNames& l) {
             // Inserted at the very front, ahead of LivesActionManager, and still refused: coming
             // first within a group is not enough, because the dependency has to be in an earlier
             // group.
             Erase(l.data, "ServerTimeManager");
             l.action.insert(l.action.begin(), "ServerTimeManager");
         },
         "ServerTimeManager (actionModules) must start in an earlier group than LivesActionManager"},
        {"a data module among the actions",
         [](ModuleListNames& l) {
             Erase(l.data, "LanguageManager");
             l.action.insert(l.action.begin(), "LanguageManager");
         },
         "LanguageManager (actionModules) must start in an earlier group than LanguageActionManager"},
        {"an action module among the data modules",
         [](ModuleListNames& l) {
             // The reverse move: the dependent module joins the group of ServerTimeManager, and
             // standing after it there does not help.
             Erase(l.action, "LivesActionManager");
             l.data.push_back("LivesActionManager");
         },
         "ServerTimeManager (dataModules) must start in an earlier group than LivesActionManager"},
        {"a data module missing", [](ModuleListNames& l) { Erase(l.data, "ItemManager"); },
         "ItemActionsManager relies on ItemManager, which is in no list"},
        {"listed twice", [](ModuleListNames& l) { l.action.push_back("CurrencyManager"); },
         "CurrencyManager is listed twice (dataModules and actionModules)"},
        {"a missing entry", [](ModuleListNames& l) { l.data[2] = ""; }, "entry 2 of dataModules is missing"},
        {"the sign-in slot holds another module", [](ModuleListNames& l) { l.auth = "FirebaseStorageManager"; },
         "the sign-in slot must hold FirebaseAuthManager"},
        {"no core module", [](ModuleListNames& l) { l.core = ""; }, "the cloud core slot must hold FirebaseCoreManager"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the lines of earlier rows would spoil the size comparison below.
        rt.log().ClearCaptured();
        ModuleListNames lists = Sound();
        c.breakIt(lists);
        const auto errors = ValidateModuleLists(lists);
        // This has to be an ASSERT, since errors.front() below needs at least one element.
        ASSERT_FALSE(errors.empty());
        bool found = false;
        // One break can upset several rules, so the complaint may be at any position.
        for (const auto& e : errors) found |= e.find(c.complaint) != std::string::npos;
        EXPECT_TRUE(found) << "first complaint: " << errors.front();
        // Each returned error is expected to give exactly one log line, with nothing else logged.
        EXPECT_EQ(rt.log().Captured().size(), errors.size());
        EXPECT_TRUE(rt.log().Contains(c.complaint, engine::LogLevel::Error));
    }
}

TEST_F(ModuleListsTest, ModulesThatNobodyReliesOnMayBeLeftOut) {
    ModuleListNames lists = Sound();
    Erase(lists.data, "LadderRewardsManager");
    Erase(lists.action, "LadderRewardActionManager");
    Erase(lists.data, "FTUEManager");
    // Keeps the two secondary modules whose absence the table above shows to be refused, with the
    // remote configuration still first.
    lists.secondary = {"FirebaseRemoteConfigManager", "FirebaseStorageManager"};
    EXPECT_TRUE(ValidateModuleLists(lists).empty());
}

}  // namespace
}  // namespace Vantor
