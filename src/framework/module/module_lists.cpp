/*
 * Checks that the configured module lists can start in their group order. The loader overload
 * reduces the modules to names and passes them to the name overload, which records each module's
 * group, checks the fixed slots and then compares the groups of modules that rely on each other.
 * Problems are logged and returned together, and an empty result means the lists passed.
 */
#include "framework/module/module_lists.h"

#include <algorithm>
#include <map>
#include <optional>

#include "framework/module/vantor_modules_loader.h"
#include "platform/core/log.h"

namespace Vantor {

namespace {

// Both names are compared as text with the listed module names. A user that matches no listed
// module is skipped without an error, so a renamed module must be renamed here too.
struct ModuleUse {
    const char* user;
    const char* used;
};

// Who relies on whom being initialised when its own Init runs.
constexpr ModuleUse kModuleUses[] = {
    {"FirebaseStorageManager", "FirebaseAuthManager"},
    {"LevelActionsManager", "LevelManager"},
    {"LevelActionsManager", "FirebaseStorageManager"},
    {"LanguageActionManager", "LanguageManager"},
    {"LanguageActionManager", "FirebaseStorageManager"},
    {"LivesActionManager", "LivesManager"},
    {"LivesActionManager", "ServerTimeManager"},
    {"ItemActionsManager", "ItemManager"},
    {"RateUsActionManager", "RateUsManager"},
    {"TermsOfServicesActionManager", "TermsOfServicesManager"},
    {"DailyRewardActionManager", "DailyRewardsManager"},
    {"LadderRewardActionManager", "LadderRewardsManager"},
    {"MusicSfxActionManager", "MusicSfxManager"},
};

// Indexed by the group numbers given to slot and place below, which also stand for the start
// order; the names and those numbers must change together.
constexpr const char* kGroupNames[] = {"the cloud core slot", "the sign-in slot", "firebaseSecondaryModules",
                                       "the Facebook slot", "dataModules", "actionModules"};

}  // namespace

std::vector<std::string> ValidateModuleLists(const ModuleListNames& lists) {
    std::vector<std::string> errors;
    // Checking goes on after an error, so one run shows every problem found. The message is logged
    // first because the next line moves it away.
    auto fail = [&errors](std::string message) {
        engine::LogError("Error: module lists: " + message);
        errors.push_back(std::move(message));
    };

    // Every module with its group, in chain order.
    std::map<std::string, int> groupOf;
    // An empty name is reported with its zero-based index and kept out of the map, so two missing
    // entries do not count as a duplicate.
    auto place = [&](const std::string& name, int group, size_t index) {
        if (name.empty()) {
            fail(std::string("entry ") + std::to_string(index) + " of " + kGroupNames[group] + " is missing");
            return;
        }
        // emplace leaves an existing entry alone, so a module listed twice is judged by its first
        // group in the checks that follow.
        if (auto [it, added] = groupOf.emplace(name, group); !added)
            fail(name + " is listed twice (" + kGroupNames[it->second] + " and " + kGroupNames[group] + ")");
    };
    // An empty slot already fails the comparison with the expected name; not placing it avoids a
    // second error for the same gap.
    auto slot = [&](const std::string& name, int group, const char* expected) {
        if (name != expected) fail(std::string(kGroupNames[group]) + " must hold " + expected + ", not \"" + name + "\"");
        if (!name.empty()) place(name, group, 0);
    };
    slot(lists.core, 0, "FirebaseCoreManager");
    slot(lists.auth, 1, "FirebaseAuthManager");
    for (size_t i = 0; i < lists.secondary.size(); ++i) place(lists.secondary[i], 2, i);
    slot(lists.facebook, 3, "FacebookManager");
    for (size_t i = 0; i < lists.data.size(); ++i) place(lists.data[i], 4, i);
    for (size_t i = 0; i < lists.action.size(); ++i) place(lists.action[i], 5, i);

    if (lists.secondary.empty() || lists.secondary.front() != "FirebaseRemoteConfigManager")
        fail("FirebaseRemoteConfigManager must be the first of firebaseSecondaryModules: the data modules read "
             "their parameter files through it");

    // The group of the used module must be strictly lower, since order within a group does not
    // count. LivesManager in dataModules (4) passes for LivesActionManager in actionModules (5);
    // moved to actionModules it gives 5 >= 5 and fails, even if listed first. A user that is not
    // listed puts no demand on the others.
    for (const auto& use : kModuleUses) {
        auto user = groupOf.find(use.user);
        if (user == groupOf.end()) continue;
        auto used = groupOf.find(use.used);
        if (used == groupOf.end())
            fail(std::string(use.user) + " relies on " + use.used + ", which is in no list");
        else if (used->second >= user->second)
            fail(std::string(use.used) + " (" + kGroupNames[used->second] + ") must start in an earlier group than " +
                 use.user + " (" + kGroupNames[user->second] + "), which relies on it in its Init");
    }
    return errors;
}

std::vector<std::string> ValidateModuleLists(const VantorModulesLoader& loader) {
    // A null reference becomes an empty name and keeps its position, so the other overload can
    // report the right index.
    auto name = [](const engine::Ref<VantorModule>& m) { return m ? m->ModuleName() : std::string(); };
    auto names = [&name](const std::vector<engine::Ref<VantorModule>>& list) {
        std::vector<std::string> out;
        for (const auto& m : list) out.push_back(name(m));
        return out;
    };
    // The values follow the field order of ModuleListNames, not the chain order: the Facebook name
    // comes before the secondary list here, although its group comes after it.
    return ValidateModuleLists(ModuleListNames{name(loader.firebaseCoreModule), name(loader.firebaseAuthModule),
                                               name(loader.facebookModule), names(loader.firebaseSecondaryModules),
                                               names(loader.dataModules), names(loader.actionModules)});
}

}  // namespace Vantor
