/*
 * Drives the level start popup and two sibling popups headlessly: write JSON files, open the popup
 * over the fixture's layer, call Init with a level, then read back what the popup tree shows.
 * Layout and content tests look at positions, active flags, texts and sprites right after Init.
 * The exit tests also load scenes, tap buttons and run frames until the popup is gone, then
 * compare the active scene and the recorded level starts. Parameter files have to be written
 * before the popup opens, and modules such as data, videos and lives can be used once Start has
 * run.
 */
#include <gtest/gtest.h>

#include <string>

#include "popups/level_start/level_start_family.h"
#include "popups/level_start/level_start_popup_manager.h"
#include "popups/popups_fixture.h"
#include "scenes/level_popups.h"

namespace {

using engine::Vec2;
using Vantor::Level::LevelStartIrregularPopupManager;
using Vantor::Level::LevelStartObjectiveStarsPopupManager;
using Vantor::Level::LevelStartPopupManager;

// Splices the four flags into the popup's parameter JSON as bare true or false words. The rewarded
// video id is the same in each result and names a placement listed in kVideos, so tests that tap
// the powerup button have a video to play.
std::string StartParams(bool stars, bool objective, bool textObjective, bool powerup) {
    auto flag = [](bool b) { return b ? "true" : "false"; };
    return std::string(R"({"showStars": )") + flag(stars) + R"(, "showObjective": )" + flag(objective) +
           R"(, "showTextObjective": )" + flag(textObjective) + R"(, "showPowerupButton": )" + flag(powerup) +
           R"(, "rewardedVideoId": "level_start_powerup"})";
}

// Two objectives whose texture paths are among the pictures Start creates. The list test relies on
// "unknown" being absent here.
constexpr const char* kObjectives = R"({"hasObjectives": true, "objectives": [
    {"objectiveId": "apples", "texturePath": "Objects/apple"}, {"objectiveId": "time", "texturePath": "Objects/clock"}]})";

class LevelStartPopup : public popups_test::PopupsTest {
  protected:
    // Writes the parameters before opening the popup, and starts the modules only if no earlier
    // call or test step did. A test that has to save data or change a module beforehand calls
    // Start itself, and this then skips it. For a second popup in one test, the caller destroys
    // the first, since this function does not.
    LevelStartPopupManager& OpenFor(int level,
                                    const std::string& params = StartParams(false, false, false, true)) {
        Param("level_start_popup_params.json", params);
        if (!actions) Start();
        Open(scenes::LevelStartPopup());
        auto& m = Manager<LevelStartPopupManager>();
        m.Init(level);
        return m;
    }
};

// One row of flags and the anchored positions expected for them. Positions are compared for hidden
// panels too, because the layout follows the stars flag even where a panel is not shown.
struct LayoutCase {
    const char* name;
    bool stars, objective, textObjective;
    Vec2 topBar, buttons, objectivesPanel, textObjectivesPanel;
};

class StartLayouts : public LevelStartPopup, public testing::WithParamInterface<LayoutCase> {};

TEST_P(StartLayouts, PlaceThePanelsByTheStarsFlag) {
    const LayoutCase& c = GetParam();
    OpenFor(2, StartParams(c.stars, c.objective, c.textObjective, false));
    EXPECT_EQ(Shown("StarsPanel"), c.stars);
    if (c.stars) {
        EXPECT_EQ(Place("StarsPanel"), (Vec2{0, 1070}));
    }
    EXPECT_EQ(Place("TopBar"), c.topBar);
    EXPECT_EQ(Place("ButtonsPanel"), c.buttons);
    EXPECT_EQ(Place("ObjectivesPanel"), c.objectivesPanel);
    EXPECT_EQ(Place("TextObjectivesPanel"), c.textObjectivesPanel);
    EXPECT_EQ(Shown("ObjectivesPanel"), c.objective);
    EXPECT_EQ(Shown("TextObjectivesPanel"), c.textObjective);
    EXPECT_FALSE(Shown("LevelStartPowerupButtonBg"));
    // The larger body goes with the stars.
    const float height = Part("PopupWindow").rect().sizeDelta.y;
    // The gap between the two bounds is deliberate slack: a height from 1000 to 1100 fails either
    // way, so the two body sizes have to stay clearly apart without the test fixing exact values.
    if (c.stars) {
        EXPECT_GT(height, 1100);
    } else {
        EXPECT_LT(height, 1000);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartLayouts,
    testing::Values(
        LayoutCase{"Stars", true, false, false, {0, 1430}, {0, 415}, {0, 720}, {0, 720}},
        LayoutCase{"ObjectivesWithoutStars", false, true, false, {0, 1250}, {0, 650}, {0, 915}, {0, 960}},
        LayoutCase{"TextObjectiveWithStars", true, false, true, {0, 1430}, {0, 415}, {0, 720}, {0, 720}}),
    [](const testing::TestParamInfo<LayoutCase>& param) { return std::string(param.param.name); });

TEST_F(LevelStartPopup, ShowsTheLevelNumberAndItsSceneWhenNothingElseFillsTheMiddle) {
    // A level with no objectives, whose board is a small CSV of ids. The ids bg_garden and
    // char_child match pictures made by Start under Backgrounds and Characters, which is how the
    // preview gets its two sprites.
    Asset(
        "Vantor/Levels/level_4.json",
        R"({"levelParams": [], "levelObjectives": [], "boards": [{"boardObjects": [["\"id\",\"x\"\n\"bg_garden\",\"0\"\n\"char_child\",\"1\"\n"]]}]})");
    OpenFor(4, StartParams(false, false, false, false));
    EXPECT_EQ(TextOf("TopBar"), "Level 4");
    EXPECT_TRUE(Shown("LevelPreview"));
    EXPECT_NE(Part("PreviewBackground").GetComponent<engine::ui::Image>()->sprite, nullptr);
    EXPECT_TRUE(Shown("PreviewCharacter"));
    EXPECT_EQ(Place("LevelStartPlayButtonBg"), (Vec2{0, 0})) << "a lone start button is centred";
}

TEST_F(LevelStartPopup, StarHoldersByTheLevelsStarCount) {
    Asset("Vantor/Levels/level_2.json", levels_test::LevelFile("2"));
    Asset("Vantor/Levels/level_3.json", levels_test::LevelFile("3"));
    // Started here rather than by OpenFor, because the stars can be saved only once the data
    // module exists.
    Start();
    data->SaveStarsObtained(2, true, false, false);
    data->SaveStarsObtained(3, true, true, true);
    OpenFor(2, StartParams(true, false, false, false));
    EXPECT_EQ(Place("Star1Bg"), (Vec2{-150, 0}));
    EXPECT_EQ(Place("Star3Bg"), (Vec2{150, 0}));
    EXPECT_FALSE(Shown("Star2Bg"));
    // Child 0 of a holder is the earned star laid over it, so its own active flag tells whether
    // the star was obtained. Level 2 saved true, false: the left holder is lit and the right one
    // is not.
    EXPECT_TRUE(Part("Star1Bg").child(0)->activeSelf());
    EXPECT_FALSE(Part("Star3Bg").child(0)->activeSelf()) << "the right holder shows star 1, not obtained";

    // The old popup goes before the next opens, and OpenFor then points the fixture's popup at the
    // new one, so the name lookups below read the three-star layout.
    popup->Destroy();
    Frames(1);
    OpenFor(3, StartParams(true, false, false, false));
    EXPECT_EQ(Place("Star1Bg"), (Vec2{-240, -52}));
    EXPECT_EQ(Place("Star2Bg"), (Vec2{0, 52}));
    EXPECT_EQ(Place("Star3Bg"), (Vec2{240, -52}));
    for (const char* holder : {"Star1Bg", "Star2Bg", "Star3Bg"})
        EXPECT_TRUE(Part(holder).child(0)->activeSelf());
}

TEST_F(LevelStartPopup, ListsTheObjectivesThatHaveAPictureAndAValue) {
    Param("level_objectives_params.json", kObjectives);
    // Four entries give two rows: "apples" is kept, the first "time" has an empty value, "unknown"
    // has no picture, and the second "time" is kept. A skipped entry must not block a later one
    // with the same id.
    Asset("Vantor/Levels/level_2.json",
          levels_test::LevelFile("", R"([{"id": "apples", "value": "12"}, {"id": "time", "value": ""},
                                         {"id": "unknown", "value": "3"}, {"id": "time", "value": "60s"}])"));
    OpenFor(2, StartParams(false, true, false, false));
    engine::Element& panel = Part("ObjectivesPanel");
    ASSERT_EQ(panel.childCount(), 2u);
    auto entry = [&panel](size_t i) {
        return panel.child(i)->GetComponent<Vantor::Level::LevelStartObjectiveManager>();
    };
    EXPECT_EQ(entry(0)->amountText->text(), "12");
    EXPECT_EQ(entry(1)->amountText->text(), "60s") << "the value is shown as the file writes it";
    EXPECT_NE(entry(0)->iconImage->sprite, entry(1)->iconImage->sprite);
    EXPECT_FALSE(Shown("LevelPreview"));
}

TEST_F(LevelStartPopup, TheTextObjectiveShowsTheFirstPictureOrNone) {
    Param("level_objectives_params.json", kObjectives);
    OpenFor(2, StartParams(false, false, true, false));
    EXPECT_TRUE(Shown("TextObjectiveIcon"));
    EXPECT_NE(Part("TextObjectiveIcon").GetComponent<engine::ui::Image>()->sprite, nullptr);
    popup->Destroy();
    Frames(1);
    // Rewritten after Start, so this half depends on the popup reading the file when it opens. The
    // objectives flag stays true and only the list is empty, which leaves no first picture to
    // show.
    Param("level_objectives_params.json", R"({"hasObjectives": true, "objectives": []})");
    OpenFor(2, StartParams(false, false, true, false));
    EXPECT_FALSE(Shown("TextObjectiveIcon"));
}

// One way out of the popup. When starts is true, exactly one start of level 7 is expected,
// otherwise none.
struct ExitCase {
    const char* name;
    bool withMap;
    const char* from;  // the scene the popup is opened on
    const char* button;
    const char* scene;  // where the player ends
    bool starts;
};

class StartExits : public LevelStartPopup, public testing::WithParamInterface<ExitCase> {};

TEST_P(StartExits, StartTheLevelOrGoBack) {
    const ExitCase& c = GetParam();
    // Scenes are registered before any is loaded, and the starting scene is loaded before OpenFor
    // builds the modules and the popup, so neither has to live through that first change.
    Scenes(c.withMap);
    rt.LoadScene(c.from);
    Frames(1);
    OpenFor(7);
    Seconds(0.6);
    TapOn(c.button);
    TapOn(c.button);  // a second tap while it closes does nothing more
    Seconds(1);
    EXPECT_TRUE(Gone());
    EXPECT_EQ(rt.activeScene().name(), c.scene);
    // Comparing the whole list catches a double start as well as a missing one: after two taps it
    // has to be {7}, not {7, 7}.
    EXPECT_EQ(starts, c.starts ? std::vector<int32_t>{7} : std::vector<int32_t>{});
    if (c.starts) {
        EXPECT_EQ(actions->getSelectedLevel(), 7);
        EXPECT_FALSE(actions->IsPoweredUp());
        // Five lives at the start less one for the single start leaves 4.
        EXPECT_EQ(lives->GetLives(), 4) << "the start took a life";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartExits,
    testing::Values(
        ExitCase{"PlayLoadsTheGame", true, "MenuScreen", "LevelStartPlayButton", "GameScreen", true},
        ExitCase{"CloseOnTheMapStays", true, "MenuScreen", "LevelStartCloseButton", "MenuScreen", false},
        ExitCase{"CloseElsewhereLoadsTheMap", true, "Elsewhere", "LevelStartCloseButton", "MenuScreen",
                 false},
        ExitCase{"CloseWithoutAMap", false, "Elsewhere", "LevelStartCloseButton", "LoadedScreen", false}),
    [](const testing::TestParamInfo<ExitCase>& param) { return std::string(param.param.name); });

TEST_F(LevelStartPopup, AVideoOfItsOwnPlacementStartsPoweredUp) {
    Scenes(true);
    rt.LoadScene("MenuScreen");
    Frames(1);
    OpenFor(5);
    Seconds(0.6);
    EXPECT_TRUE(Shown("LevelStartPowerupButtonBg"));
    EXPECT_EQ(Place("LevelStartPlayButtonBg"), (Vec2{0, 85}));
    // The reward event is shared by all placements, so the popup has to compare the id before it
    // reacts.
    Earn("other");
    Seconds(1);
    EXPECT_FALSE(Gone()) << "another placement's reward is not this popup's";
    EXPECT_TRUE(starts.empty());
    TapOn("LevelStartPowerupButton");
    Seconds(2);  // the stand-in's video plays and pays
    Seconds(1);
    EXPECT_TRUE(Gone());
    EXPECT_EQ(starts, std::vector<int32_t>{5});
    EXPECT_TRUE(actions->IsPoweredUp());
    EXPECT_EQ(rt.activeScene().name(), "GameScreen");
}

TEST_F(LevelStartPopup, AVideoThatIsNotWatchedLeavesThePopupOpen) {
    Scenes(true);
    OpenFor(5);
    Seconds(0.6);
    // Set after OpenFor because the videos module does not exist until Start has run.
    videos->localAdOutcome = Vantor::RewardedVideos::RewardedVideosActionManager::LocalAdOutcome::ClosedEarly;
    TapOn("LevelStartPowerupButton");
    Seconds(5);
    EXPECT_FALSE(Gone());
    EXPECT_TRUE(starts.empty());
}

// ---- The other members ----

TEST_F(LevelStartPopup, TheIrregularMemberStartsBeforeItClosesAndListsTheLevelsParameters) {
    Scenes(true);
    Param("level_objectives_params.json", kObjectives);
    // The two lists disagree on purpose: 8 in levelParams against 99 in levelObjectives shows
    // which one this popup reads. "time" has a picture but an empty initValue, so one row remains.
    Asset("Vantor/Levels/level_6.json",
          R"({"levelParams": [{"id": "apples", "initValue": "8"}, {"id": "time", "initValue": ""}],
              "levelObjectives": [{"id": "apples", "value": "99"}], "boards": []})");
    Param("level_start_popup_params.json", StartParams(false, false, false, true));
    Start();
    Open(scenes::LevelStartIrregularPopup());
    auto& m = Manager<LevelStartIrregularPopupManager>();
    m.Init(6, "level_start_powerup");
    EXPECT_EQ(m.styleName, "Papercut") << "no style file: the default style";
    engine::Element& panel = Part("ObjectivesPanel");
    ASSERT_EQ(panel.childCount(), 1u);
    EXPECT_EQ(panel.child(0)->GetComponent<Vantor::Level::LevelStartObjectiveManager>()->amountText->text(),
              "8");
    Seconds(1);
    TapOn("LevelStartIrregularPlayButton");
    // TapOn runs just two frames after the tap, so the start is already recorded while the popup
    // is still on the layer.
    EXPECT_EQ(starts, std::vector<int32_t>{6}) << "started at once, before the closing";
    EXPECT_FALSE(Gone());
    Seconds(2);
    EXPECT_TRUE(Gone());
    EXPECT_EQ(rt.activeScene().name(), "GameScreen");
}

TEST_F(LevelStartPopup, TheIrregularMemberStaysOnItsOwnMapOnly) {
    Scenes(true);
    rt.RegisterScene("MenuScreen_Irregular", [](engine::Scene&) {});
    // Written before Start. With this style the popup's map is the scene registered above with the
    // same word as its suffix.
    Asset("Vantor/graphicStyle.json", "Irregular");
    Start();
    // Each round ends on the scene it began on. The popup must be gone before the next round,
    // since Gone counts everything left on the layer.
    for (const char* scene : {"MenuScreen_Irregular", "MenuScreen"}) {
        rt.LoadScene(scene);
        Frames(1);
        Open(scenes::LevelStartIrregularPopup());
        Manager<LevelStartIrregularPopupManager>().Init(2, "");
        Seconds(1);
        TapOn("LevelStartIrregularCloseButton");
        Seconds(2);
        EXPECT_TRUE(Gone());
        EXPECT_EQ(rt.activeScene().name(),
                  std::string(scene) == "MenuScreen" ? "MenuScreen" : "MenuScreen_Irregular");
    }
}

TEST_F(LevelStartPopup, TheStarsMemberShowsThePanelOfTheStarCount) {
    Asset("Vantor/Levels/level_3.json", levels_test::LevelFile("2"));
    Start();
    // Only the second star is earned, so an overlay or sprite taken from the wrong index shows up:
    // star 0 must stay locked while star 1 is unlocked.
    data->SaveStarsObtained(3, false, true, false);
    Open(scenes::LevelStartObjectiveStarsPopup());
    Manager<LevelStartObjectiveStarsPopupManager>().Init(3, "");
    EXPECT_FALSE(Shown("Stars1Panel"));
    EXPECT_TRUE(Shown("Stars2Panel"));
    EXPECT_FALSE(Shown("Stars3Panel"));
    engine::Element& panel = Part("Stars2Panel");
    EXPECT_FALSE(panel.child(0)->child(0)->activeSelf());
    EXPECT_TRUE(panel.child(1)->child(0)->activeSelf());
    // The locked picture sits on the holder itself and the unlocked one on its child, both looked
    // up by the star's zero-based index.
    EXPECT_EQ(panel.child(0)->GetComponent<engine::ui::Image>()->sprite, actions->getLockedStarSprite(0));
    EXPECT_EQ(panel.child(1)->child(0)->GetComponent<engine::ui::Image>()->sprite,
              actions->getUnlockedStarSprite(1));
}

}  // namespace
