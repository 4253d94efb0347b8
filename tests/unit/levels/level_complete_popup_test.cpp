/*
 * Opens the level complete popup through the real level flow and checks its layout, texts,
 * animations and exits. Start prepares pictures, parameters, translations and managers; Complete
 * then finishes a level and finds the popup that levelComplete built under the popup layer. The
 * small helpers look up parts of that popup by name, so they work only after Complete. Time passes
 * only through frames, which drive the tweens, so the tests step to a moment and compare positions
 * or texts there. Two parameterised suites cover the choice of layout and where the buttons lead.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "levels/levels_fixture.h"
#include "platform/input/input.h"
#include "platform/tween/tween.h"
#include "platform/ui/build.h"
#include "platform/ui/canvas.h"
#include "popups/level_complete/level_complete_popup_manager.h"
#include "presentation/language/language_action_manager.h"
#include "presentation/language/language_manager.h"
#include "scenes/level_complete_popup.h"

namespace {

using engine::Element;
using engine::Vec2;
using Vantor::Level::LevelActionsManager;
using Vantor::Level::LevelCompletePopupManager;
using Layout = LevelCompletePopupManager::Layout;

// A key and its English text per line; {0} is replaced by the level number, as in "Level 3". The
// four star messages differ so that a test can tell which one was picked.
constexpr const char* kTexts = R"("code","English"
"levelcompletepopup.level","Level {0}"
"levelcompletepopup.message","Level complete!"
"levelcompletepopup.nostarsmessage","Good try!"
"levelcompletepopup.onestarmessage","Good!"
"levelcompletepopup.twostarsmessage","Great!"
"levelcompletepopup.threestarsmessage","Perfect!"
"levelcompletepopup.continue","Continue"
)";

// The four flags choose the panels. The multipliers are fixed and run from 1 to 10, which is where
// the " x1-10" on the reward button comes from.
std::string PopupParams(bool roulette, bool objectives, bool stars, bool reward) {
    auto flag = [](bool b) { return b ? "true" : "false"; };
    return std::string(R"({"useRewardRoulette": )") + flag(roulette) + R"(, "showObjectives": )" +
           flag(objectives) + R"(, "showStars": )" + flag(stars) + R"(, "showReward": )" + flag(reward) +
           R"(, "rewardedVideoId": "level_complete_wheel",
           "roulette1RewardMultiplier": 3, "roulette2RewardMultiplier": 1, "roulette3RewardMultiplier": 2,
           "roulette4RewardMultiplier": 10, "roulette5RewardMultiplier": 2, "roulette6RewardMultiplier": 3,
           "roulette7RewardMultiplier": 4, "roulette8RewardMultiplier": 5})";
}

// The level flow with its popup over a 1080 x 1920 screen, texts in English.
class LevelCompletePopup : public levels_test::LevelsTest {
  protected:
    // The canvas and its layer are built once per test and outlive the popups opened in them.
    // Stretching makes the layer fill the canvas.
    LevelCompletePopup()
        : tweens(rt.AddSubsystem<engine::TweenSystem>()),
          ui(engine::ui::CanvasSystem::Of(rt)),
          layer(engine::ui::Build(engine::ui::BuildCanvas(rt, "Screen"), "PopupLayer").Stretch()) {
        ui.SetScreen(1080, 1920);
    }

    // Pictures and files are in place before the managers that use them start, and the languages
    // before the level flow. Tests may add level files afterwards, as long as they do so before
    // Complete. The prefab must be set before a completion can open the popup.
    void Start(const std::string& popupParams) {
        Services();
        Pictures({"Icons/coin", "Icons/star_locked", "Icons/star_unlocked", "Objects/apple"});
        Asset("Vantor/level_complete_popup_params.json", popupParams);
        Asset("Vantor/languages_params.json",
              R"({"defaultLanguage": 0, "availableLanguages": [0], "translationFiles": ["game_screen"]})");
        Asset("Vantor/Languages/game_screen.csv", kTexts);
        AddModule<Vantor::Language::LanguageManager>("LanguageManager").Init();
        AddModule<Vantor::Language::LanguageActionManager>("LanguageActionManager").Init();
        StartAll();
        actions->levelCompletePopupPrefab = scenes::LevelCompletePopup();
    }
    // Completes the level as the current one and opens the popup.
    LevelCompletePopupManager& Complete(int level, int64_t score = 0, std::array<bool, 3> stars = {}) {
        // Sets the current level directly, so a test can finish any configured level without
        // playing the earlier ones.
        data->CurrLevel = level;
        actions->SetSelectedLevel(level);
        actions->levelComplete(0, score, stars[0], stars[1], stars[2], &layer, "Default", 4);
        popup = rt.Find("LevelCompletePopup");
        // EXPECT and not ASSERT, because ASSERT returns without a value and can't be used in a
        // function that returns one.
        EXPECT_NE(popup, nullptr);
        return *popup->GetComponent<LevelCompletePopupManager>();
    }
    // The name must exist in the popup; the result is dereferenced unchecked.
    Element& Part(const char* name) const { return *popup->Find(name); }
    // Also false when a parent is hidden, so this tells whether the part can be seen and not just
    // whether its own flag is set.
    bool Shown(const char* name) const { return Part(name).activeInHierarchy(); }
    Vec2 Place(const char* name) const { return Part(name).rect().anchoredPosition; }
    std::string TextOf(const char* name) const { return Part(name).GetComponent<engine::ui::Text>()->text(); }
    // At 60 frames a second, rounded to the nearest frame: 0.65 s is 39 frames. Cutting off
    // instead could lose a frame to a product just below a whole number.
    void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60))); }
    void TapOn(const char* name) {
        auto point = engine::ui::ScreenPointOf(Part(name));
        ASSERT_TRUE(point);
        rt.Get<engine::Input>().InjectTap(*point);
        // A tap takes two frames, the press in the first and the release in the second.
        Frames(2);
    }

    engine::TweenSystem& tweens;
    engine::ui::CanvasSystem& ui;
    Element& layer;
    // Owned by the runtime; null until Complete has run.
    Element* popup = nullptr;
};

struct LayoutCase {
    const char* name;
    // The flags as configured, in the order PopupParams takes them; the fields after them are what
    // must follow.
    bool roulette, objectives, stars, reward;
    Layout layout;
    Vec2 buttons;  // where the buttons panel goes
    bool messages, rewardPanel;
};

class PopupLayouts : public LevelCompletePopup, public testing::WithParamInterface<LayoutCase> {};

TEST_P(PopupLayouts, FollowThePanelsShown) {
    const LayoutCase& c = GetParam();
    Start(PopupParams(c.roulette, c.objectives, c.stars, c.reward));
    // Gives the level three stars, so the star panel has something to show in the cases that turn
    // it on.
    Asset("Vantor/Levels/level_3.json", levels_test::LevelFile("3"));
    auto& manager = Complete(3);
    EXPECT_EQ(manager.layout(), c.layout);
    EXPECT_EQ(Place("Buttons"), c.buttons);
    EXPECT_EQ(Shown("Messages"), c.messages);
    EXPECT_EQ(Shown("Reward"), c.rewardPanel);
    EXPECT_EQ(Shown("Stars"), c.stars);
    EXPECT_EQ(Shown("Objectives"), c.objectives);
    EXPECT_FALSE(Shown("RewardButtonBg")) << "no prize wheel yet";
    EXPECT_TRUE(Shown("ContinueButton"));
    EXPECT_TRUE(Shown("CloseButton"));
}

// The buttons sit at -490 where objectives, or stars together with a reward, need the room, and at
// -230 otherwise. The messages give way when the reward is shown without stars, as in V4 and V5.
// The wheel flag changes the layout, V4 instead of V5, although no wheel button is visible.
INSTANTIATE_TEST_SUITE_P(
    Cases, PopupLayouts,
    testing::Values(
        LayoutCase{"NoPanels", false, false, false, false, Layout::V1, {0, -230}, true, false},
        LayoutCase{"RewardOnly", false, false, false, true, Layout::V5, {0, -230}, false, true},
        LayoutCase{"ObjectivesOnly", false, true, false, false, Layout::V2, {0, -490}, true, false},
        LayoutCase{"WheelStarsAndReward", true, false, true, true, Layout::V3, {0, -490}, true, true},
        LayoutCase{"WheelAndReward", true, false, false, true, Layout::V4, {0, -230}, false, true},
        // No layout for these: the template's own places stay.
        LayoutCase{"ObjectivesAndStars", false, true, true, false, Layout::None, {0, -230}, true, false}),
    [](const testing::TestParamInfo<LayoutCase>& param) { return std::string(param.param.name); });

TEST_F(LevelCompletePopup, ShowsTheFirstRewardOfTheSetPaidWithItsBounceAndSlide) {
    Start(PopupParams(true, false, false, true));
    auto& manager = Complete(3);
    // Level 3 pays coins and a hint; the panel shows just the first, the 30 coins.
    EXPECT_EQ(TextOf("LevelText"), "Level 3");
    EXPECT_EQ(TextOf("RewardAmount"), "+30");
    EXPECT_EQ(Part("RewardIcon").GetComponent<engine::ui::Image>()->sprite,
              currencies->CurrencyIcon("currency_coin"));
    EXPECT_NE(Part("RewardIcon").GetComponent<engine::ui::Image>()->sprite, nullptr);
    EXPECT_EQ(TextOf("Value"), " x1-10");
    EXPECT_FALSE(Shown("RewardButtonBg"));
    ASSERT_TRUE(manager.rewardItemParam);
    EXPECT_EQ(manager.rewardItemParam->id, "currency_coin");

    const Vec2 amountPlace{110, 0}, iconPlace{-110, 0};
    // The amount starts 135 to the left of its place, at x = 110 - 135 = -25, and slides back.
    EXPECT_EQ(Place("RewardAmount"), (amountPlace - Vec2{135, 0}));
    // Just after the icon's jump begins at 0.6 s. The next step ends at 1.15 s, when both
    // movements are over.
    Seconds(0.65);
    EXPECT_GT(Place("RewardIcon").y, iconPlace.y) << "the icon jumps after 0.6 s";
    Seconds(0.5);
    EXPECT_EQ(Place("RewardIcon"), iconPlace);
    EXPECT_EQ(Place("RewardAmount"), amountPlace) << "the amount is back after 0.75 + 0.2 s";
}

TEST_F(LevelCompletePopup, WithoutARewardSetThereIsNoRewardPanel) {
    Start(PopupParams(true, false, false, true));
    auto& manager = Complete(6, 0);  // level 6 pays only for a score of 100
    EXPECT_FALSE(manager.rewardItemParam);
    EXPECT_FALSE(Shown("Reward"));
    EXPECT_FALSE(Shown("RewardButtonBg"));
    // The parameters ask for a wheel and a reward, which would be V4; without a set that applies,
    // the popup falls back to the layout without panels.
    EXPECT_EQ(manager.layout(), Layout::V1);
    EXPECT_TRUE(Shown("Messages"));
    EXPECT_EQ(TextOf("MessageText"), "Level complete!");
}

TEST_F(LevelCompletePopup, StarHoldersByTheLevelsStarCount) {
    Start(PopupParams(false, false, true, false));
    Asset("Vantor/Levels/level_2.json", levels_test::LevelFile("3"));
    Asset("Vantor/Levels/level_4.json", levels_test::LevelFile("2"));
    Complete(2, 0, {true, true, false});
    // Three stars form an arch, with the outer two 240 to the sides and 100 lower than the middle
    // one.
    EXPECT_EQ(Place("Star1Bg"), (Vec2{-240, -100}));
    EXPECT_EQ(Place("Star2Bg"), (Vec2{0, 0}));
    EXPECT_EQ(Place("Star3Bg"), (Vec2{240, -100}));
    // The first child of a holder is the star that is lit when obtained. Its own flag is read, as
    // the holder is there either way.
    EXPECT_TRUE(Part("Star1Bg").child(0)->activeSelf());
    EXPECT_TRUE(Part("Star2Bg").child(0)->activeSelf());
    EXPECT_FALSE(Part("Star3Bg").child(0)->activeSelf());
    EXPECT_EQ(TextOf("MessageText"), "Great!");

    // Complete finds the popup by name, so the old one has to be gone before the next is opened;
    // the frame lets the removal take effect.
    popup->Destroy();
    Frames(1);
    Complete(4, 0, {false, true, false});
    // With two stars the middle holder is hidden and the outer ones move closer together. The
    // second star then belongs in the right holder, which is why flag 1 lights Star3Bg.
    EXPECT_EQ(Place("Star1Bg"), (Vec2{-160, -50}));
    EXPECT_FALSE(Shown("Star2Bg"));
    EXPECT_EQ(Place("Star3Bg"), (Vec2{160, -50}));
    EXPECT_FALSE(Part("Star1Bg").child(0)->activeSelf());
    EXPECT_TRUE(Part("Star3Bg").child(0)->activeSelf()) << "the right holder shows star 1";
    EXPECT_EQ(TextOf("MessageText"), "Good!");
}

TEST_F(LevelCompletePopup, ListsTheObjectivesWithAPictureAndAValue) {
    Start(PopupParams(false, true, false, false));
    Asset("Vantor/level_objectives_params.json",
          R"({"hasObjectives": true, "objectives": [{"objectiveId": "apples", "texturePath": "Objects/apple"},
                                                   {"objectiveId": "time", "texturePath": "Icons/clock"}]})");
    // Only the first of the four can be shown. The second has no value and its picture was not
    // provided, the third isn't among the configured objectives, and the value of the fourth is
    // not a number, which is also logged.
    Asset("Vantor/Levels/level_2.json",
          levels_test::LevelFile("", R"([{"id": "apples", "value": "12"}, {"id": "time", "value": ""},
                                         {"id": "unknown", "value": "3"}, {"id": "apples", "value": "many"}])"));
    Complete(2);
    Element& list = Part("ObjectivesList");
    ASSERT_EQ(list.childCount(), 1u);
    auto* entry = list.child(0)->GetComponent<Vantor::Level::LevelCompleteObjectiveManager>();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->amountText->text(), "12");
    EXPECT_NE(entry->image->sprite, nullptr);
    EXPECT_EQ(WarningsContaining("the objective apples has the value \"many\""), 1u);
}

TEST_F(LevelCompletePopup, AWheelPrizeJoinsTheShownAmount) {
    Start(PopupParams(true, false, false, true));
    auto& manager = Complete(6, 100);  // pays 50
    ASSERT_EQ(TextOf("RewardAmount"), "+50");
    Seconds(1);
    // The argument is the prize itself and not a multiplier: 50 + 100 = 150. The shown amount
    // changes with a delay, between 1.1 and 1.25 s after the result.
    manager.OnWheelResult(100);
    Seconds(1.1);
    EXPECT_EQ(TextOf("RewardAmount"), "+50");
    Seconds(0.15);
    EXPECT_EQ(TextOf("RewardAmount"), "+150");
    EXPECT_FALSE(Shown("RewardButtonBg"));
}

TEST_F(LevelCompletePopup, AnEarnedWheelVideoLeavesThePopupAsItIsWithoutAWheel) {
    Start(PopupParams(true, false, false, true));
    auto& manager = Complete(3);
    Vantor::RewardedVideos::RewardedVideoGO video;
    video.Id = "other";
    // The event is static and carries no target, so the popup must compare the video's id with its
    // own rewardedVideoId.
    Vantor::RewardedVideos::RewardedVideosActionManager::UserEarnedRewardAction.Raise(video);
    EXPECT_FALSE(manager.showRoulette) << "another placement's video";
    video.Id = "level_complete_wheel";
    Vantor::RewardedVideos::RewardedVideosActionManager::UserEarnedRewardAction.Raise(video);
    EXPECT_TRUE(manager.showRoulette);
    const size_t children = layer.childCount();
    // The request is taken up in the next frame and cleared there. There is no wheel to open, so
    // the layer gets no new child and the amount stays.
    Frames(1);
    EXPECT_FALSE(manager.showRoulette);
    EXPECT_EQ(layer.childCount(), children);
    EXPECT_EQ(TextOf("RewardAmount"), "+30");
}

struct ExitCase {
    const char* name;
    const char* button;
    bool levelMap;  // whether the scene "MenuScreen" exists
    const char* scene;
    // The levels expected to be started on the way out, in order; empty when the exit leads to the
    // map.
    std::vector<int32_t> starts;
};

class PopupExits : public LevelCompletePopup, public testing::WithParamInterface<ExitCase> {};

// Both buttons share one rule: if the map scene is registered it is loaded and no level starts,
// otherwise the next level is selected and started in the game scene.
TEST_P(PopupExits, LeadToTheMapOrElseToTheNextLevel) {
    const ExitCase& c = GetParam();
    rt.RegisterScene("GameScreen", [](engine::Scene& s) { s.CreateRoot("GameCanvas"); });
    if (c.levelMap) rt.RegisterScene("MenuScreen", [](engine::Scene& s) { s.CreateRoot("MapCanvas"); });
    Start(PopupParams(false, false, false, true));
    std::vector<int32_t> starts;
    // Kept in a local so the subscription lasts for the test; it is declared after the list it
    // fills and so ends before it.
    auto started =
        LevelActionsManager::OnLevelStarted.Subscribe([&](int32_t level) { starts.push_back(level); });
    Complete(3);
    // Lets the opening animation finish, so the tap lands on a button in its final place.
    Seconds(0.6);  // open
    TapOn(c.button);
    TapOn(c.button);  // a second tap while closing does nothing more
    Seconds(1);
    EXPECT_EQ(rt.activeScene().name(), c.scene);
    EXPECT_EQ(starts, c.starts);
    // Level 3 was completed. Without a map the exit selects level 4; with one the selection stays
    // at 3, while the current level is 4 in both cases.
    EXPECT_EQ(store.GetInt("key_selected_level"), c.starts.empty() ? 3 : c.starts.front());
    EXPECT_EQ(store.GetInt("key_curr_level"), 4);
}

// The two buttons, each with and without the map; the expected scene and starts depend on the map
// alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, PopupExits,
    testing::Values(ExitCase{"ContinueWithoutMap", "ContinueButton", false, "GameScreen", {4}},
                    ExitCase{"CloseWithoutMap", "CloseButton", false, "GameScreen", {4}},
                    ExitCase{"ContinueToTheMap", "ContinueButton", true, "MenuScreen", {}},
                    ExitCase{"CloseToTheMap", "CloseButton", true, "MenuScreen", {}}),
    [](const testing::TestParamInfo<ExitCase>& param) { return std::string(param.param.name); });

}  // namespace
