/*
 * Checks how long the first-time experience lasts and where it sends the player after a level.
 * StartFtue writes the parameter file, starts the level flow on a map of ten levels and then the
 * module, which falls back to built-in values when the file is missing or bad. The scene tests ask
 * OrvelloSceneManager directly, while the popup tests complete a level, press an exit and look at
 * the scene that is active afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ftue/ftue_manager.h"
#include "framework/scene_flow/orvello_scene_manager.h"
#include "levels/levels_fixture.h"
#include "platform/tween/tween.h"
#include "platform/ui/build.h"
#include "platform/ui/canvas.h"
#include "popups/level_complete/level_complete_popup_manager.h"
#include "scenes/level_complete_popup.h"

namespace {

using engine::LogLevel;
using Vantor::OrvelloSceneManager;
using Vantor::FTUE::FTUEManager;
using Vantor::Level::LevelActionsManager;
using Vantor::Level::LevelCompletePopupManager;

// Serves both as the asset's path and as the text that the tests look for when they count warnings
// about it.
constexpr const char* kFtueFile = "Vantor/ftue_params.json";

// Ten levels on the map, every one with its rewards.
std::string TenLevels() {
    std::string params = levels_test::kLevelsParams;
    // The 15 is the length of the text being replaced. If the shared parameters no longer contain
    // that text, find returns npos and replace throws, so the tests cannot go on silently with a
    // different map size.
    params.replace(params.find("\"maxLevels\": 12"), 15, "\"maxLevels\": 10");
    return params;
}

// The level flow (10 levels on the map) and the first-time experience module.
class FirstTime : public levels_test::LevelsTest {
  protected:
    // Passing null writes no file, which is how the tests reach the fallback. The file has to
    // exist before the module starts.
    FTUEManager& StartFtue(const char* params) {
        if (params) Asset(kFtueFile, params);
        StartLevels();
        ftue = &AddModule<FTUEManager>("FTUEManager");
        // Subscribed before Init because the module reports inside that call; a later subscription
        // would miss it.
        auto reported = ftue->Initialized.Subscribe([this] { ++reports; });
        ftue->Init();
        return *ftue;
    }

    void StartLevels() {
        StartEconomy();
        StartData(TenLevels());
        StartActions();
    }

    FTUEManager* ftue = nullptr;
    int reports = 0;
};

struct ParamsCase {
    const char* name;
    const char* file;  // null: no file
    int ftueLevels;
    size_t warnings;
};
class FtueParams : public FirstTime, public testing::WithParamInterface<ParamsCase> {};

// A missing, unreadable or wrongly typed file gives one warning and ftueLevels 1. An empty object
// is valid, so it gives the same 1 without a warning.
TEST_P(FtueParams, AreReadFromTheAssetFolderWithTheBuiltInRecordAsFallback) {
    const ParamsCase& c = GetParam();
    StartFtue(c.file);
    EXPECT_EQ(ftue->paramFile.ftueLevels, c.ftueLevels);
    EXPECT_EQ(CountLogged(kFtueFile, LogLevel::Warning), c.warnings);
    EXPECT_EQ(CountLogged("FTUE Manager iniciado con éxito :)", LogLevel::Info), 1u);
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(ftue->initialized);
    EXPECT_EQ(ftue->moduleType, Vantor::VantorModule::ModuleType::FTUE);
}

INSTANTIATE_TEST_SUITE_P(Cases, FtueParams,
                         testing::Values(ParamsCase{"Four", R"({"ftueLevels": 4})", 4, 0},
                                         ParamsCase{"Missing", nullptr, 1, 1},
                                         ParamsCase{"NotJson", "{ ftueLevels: ", 1, 1},
                                         ParamsCase{"WrongType", R"({"ftueLevels": "four"})", 1, 1},
                                         ParamsCase{"Empty", "{}", 1, 0}),
                         [](const testing::TestParamInfo<ParamsCase>& p) {
                             return std::string(p.param.name);
                         });

// The comparison is strict: with ftueLevels 4 the levels 1 to 3 are active and level 4 is the
// first one outside.
TEST_F(FirstTime, LastsWhileTheCurrentLevelIsBelowFtueLevels) {
    StartFtue(R"({"ftueLevels": 4})");
    std::vector<bool> active;
    for (int level = 1; level <= 5; ++level) {
        data->CurrLevel = level;
        active.push_back(ftue->IsFTUEActive());
    }
    EXPECT_EQ(active, (std::vector<bool>{true, true, true, false, false}));
}

// The built-in value is 1, and level 1 is not below 1, so even a new player is outside the
// first-time experience.
TEST_F(FirstTime, IsNeverActiveWithoutItsFile) {
    StartFtue(nullptr);
    data->CurrLevel = 1;
    EXPECT_FALSE(ftue->IsFTUEActive());
}

// Which scene plays a level: by the selected level, against maxLevels 10.
struct SceneCase {
    const char* name;
    // A selected level of 0 means none was chosen, and the current level decides instead: 0 with
    // current 11 is treated as past the map. Otherwise the selection wins, so replaying level 3
    // stays in GameScreen even when the current level is 11.
    int selected, current, champions;  // champions 0: never stored
    const char* next;                  // LoadNextLevelAsync
    const char* afterComplete;         // LevelCompleteLoadNextLevel
};
class SceneChoice : public FirstTime, public testing::WithParamInterface<SceneCase> {};

// Level 10 of 10 still plays in GameScreen; 11 is the first past the map. There NextLevelScene
// gives the intro in every case, while the scene after a completed level skips it once the stored
// champions level is past 1.
TEST_P(SceneChoice, FollowsTheSelectedLevel) {
    const SceneCase& c = GetParam();
    StartLevels();
    data->CurrLevel = c.current;
    actions->SetSelectedLevel(c.selected);
    if (c.champions) store.SetInt(OrvelloSceneManager::kChampionsLevelKey, c.champions);
    EXPECT_EQ(OrvelloSceneManager::NextLevelScene(), c.next);
    EXPECT_EQ(OrvelloSceneManager::LevelCompleteNextLevelScene(), c.afterComplete);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SceneChoice,
    testing::Values(SceneCase{"LastLevel", 10, 10, 0, "GameScreen", "GameScreen"},
                    SceneCase{"PastTheMapFirstWord", 11, 11, 0, "ChampionsIntroScene", "ChampionsIntroScene"},
                    SceneCase{"PastTheMapLaterWord", 11, 11, 5, "ChampionsIntroScene", "ChampionsScene"},
                    SceneCase{"ReplayAfterTheMap", 3, 11, 5, "GameScreen", "GameScreen"},
                    SceneCase{"NothingSelectedYet", 0, 11, 2, "ChampionsIntroScene", "ChampionsScene"}),
    [](const testing::TestParamInfo<SceneCase>& p) { return std::string(p.param.name); });

// The level complete popup's exits while the first-time experience lasts.
class FirstTimePopup : public FirstTime {
  protected:
    FirstTimePopup() : tweens(rt.AddSubsystem<engine::TweenSystem>()) {
        engine::ui::CanvasSystem::Of(rt).SetScreen(1080, 1920);
        // Each scene needs only a name and a root, since the tests check which one becomes active
        // and not what it shows.
        for (const char* scene : {"GameScreen", "MenuScreen", "ChampionsIntroScene", "ChampionsScene"})
            rt.RegisterScene(scene, [](engine::Scene& s) { s.CreateRoot("Canvas"); });
    }
    void Start(const char* ftueParams) {
        StartFtue(ftueParams);
        // Modules outlive the scenes, as under the game's metagame element.
        for (engine::Component* module :
             std::initializer_list<engine::Component*>{currencies, items, data, actions, ftue})
            module->element().SurviveSceneChanges();
        actions->levelCompletePopupPrefab = scenes::LevelCompletePopup();
        // Subscribed after the level flow has started, so starts holds only the levels begun by
        // the popup's exits.
        started =
            LevelActionsManager::OnLevelStarted.Subscribe([this](int32_t level) { starts.push_back(level); });
    }
    // Completes the current level, opens its popup and leaves it by one of its exits.
    std::string CompleteAndLeave(int level, bool continueButton) {
        data->CurrLevel = level;
        actions->SetSelectedLevel(level);
        // The scene with the popup layer, the game screen's part here.
        engine::Element& layer =
            engine::ui::Build(engine::ui::BuildCanvas(rt, "Screen"), "PopupLayer").Stretch();
        actions->levelComplete(0, 0, false, false, false, &layer, "Default", 4);
        auto* popup = layer.GetComponentInChildren<LevelCompletePopupManager>(true);
        EXPECT_NE(popup, nullptr);
        if (!popup) return "";
        // The popup gets its frames to open before a button is pressed, and the exit gets more
        // below, so that the scene change is over when the name is read.
        Frames(40);  // open
        if (continueButton)
            popup->ContinueButtonPressed();
        else
            popup->CloseButtonPressed();
        Frames(60);
        return rt.activeScene().name();
    }

    engine::TweenSystem& tweens;
    std::vector<int32_t> starts;
    // Declared after starts and therefore destroyed before it, so the subscription does not
    // outlive the vector its callback fills.
    engine::Subscription started;
};

// After level 1 the current level is 2, and after level 2 it is 3, both below 4, so the next level
// starts directly. After level 3 it is 4, the map appears and no third start is recorded.
TEST_F(FirstTimePopup, ChainsTheFirstLevelsAndThenShowsTheMap) {
    Start(R"({"ftueLevels": 4})");
    EXPECT_EQ(CompleteAndLeave(1, true), "GameScreen");
    EXPECT_EQ(CompleteAndLeave(2, true), "GameScreen");
    EXPECT_EQ(starts, (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(store.GetInt("key_selected_level"), 3);
    EXPECT_EQ(CompleteAndLeave(3, true), "MenuScreen") << "the current level is now 4";
    EXPECT_EQ(starts.size(), 2u);
}

// The current level is 2 of 4 here, so the first-time experience still lasts; closing must lead to
// the map all the same and start nothing.
TEST_F(FirstTimePopup, CloseAlwaysShowsTheMap) {
    Start(R"({"ftueLevels": 4})");
    EXPECT_EQ(CompleteAndLeave(1, false), "MenuScreen");
    EXPECT_TRUE(starts.empty());
}

// With the fallback of 1 the current level 2 is already too high for chaining, so the continue
// button behaves as it does after the first-time experience.
TEST_F(FirstTimePopup, WithoutItsFileEveryLevelLeadsToTheMap) {
    Start(nullptr);
    EXPECT_EQ(CompleteAndLeave(1, true), "MenuScreen");
    EXPECT_EQ(CountLogged(kFtueFile, LogLevel::Warning), 1u);
}

TEST_F(FirstTimePopup, PastTheLastLevelLeadsIntoTheChampionsMode) {
    // The value 100 keeps the first-time experience active beyond the ten levels, so that the end
    // of the map alone decides the scene: completing 10 starts 11, which the map does not have.
    Start(R"({"ftueLevels": 100})");
    EXPECT_EQ(CompleteAndLeave(10, true), "ChampionsIntroScene");
    EXPECT_EQ(starts, (std::vector<int32_t>{11}));
    store.SetInt(OrvelloSceneManager::kChampionsLevelKey, 2);
    EXPECT_EQ(CompleteAndLeave(10, true), "ChampionsScene")
        << "a replay of the last level, the counter past 1";
}

}  // namespace
