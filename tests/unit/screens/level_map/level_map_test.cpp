/*
 * Drives the level map through injected touches, keys and button clicks, then reads the positions,
 * labels and popups that result. A test calls StartLevels for the data and modules, then BuildMap,
 * which builds the map and runs its first frame; whatever the map needs in that frame is set in
 * BuildMap's callback. The road consists of two panels of ten level buttons, 2650 units high and
 * stacked edge to edge, which are relabelled as the road scrolls. Tests therefore look buttons up
 * by level number, since a panel can hold different levels later on.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "scenes/rate_us_popup.h"
#include "screens/level_map/level_map_fixture.h"
#include "screens/level_map/road_layout.h"
#include "screens/navigation/currency_panel_manager.h"
#include "screens/rate_us/rate_us_manager.h"

namespace {

using engine::Element;
using engine::Vec2;
using level_map_test::LevelMapTest;
using Vantor::LevelMap::kButtonPositions;
using Vantor::LevelMap::kCurrentSpotY;
using Vantor::LevelMap::LevelButtonManager;
using Vantor::LevelMap::LevelScreenManager;
using Vantor::LevelMap::LevelsPanelManager;
namespace ui = engine::ui;

// ---- Laying out the road around the current level

struct RoadCase {
    const char* name;
    // currLevel may be one past maxLevel, which means that every level is done.
    int maxLevel, currLevel;
    int first, second;      // the panels' first levels once laid out and recycled
    float firstY, secondY;  // and their places
};

class RoadLayout : public LevelMapTest, public testing::WithParamInterface<RoadCase> {};

TEST_P(RoadLayout, OpensWithTheCurrentLevelInView) {
    const RoadCase& c = GetParam();
    StartLevels(c.maxLevel, c.currLevel);
    BuildMap();
    EXPECT_EQ(map->panel1InitLevel, c.first);
    EXPECT_EQ(map->panel2InitLevel, c.second);
    EXPECT_FLOAT_EQ(PanelY(1), c.firstY);
    EXPECT_FLOAT_EQ(PanelY(2), c.secondY);
    // The current level (or the last one) sits between the navigation bar and the tabs.
    Element* button = Button(std::min(c.currLevel, c.maxLevel));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->activeInHierarchy());
    // The button sits two parents below its panel's top element, so adding both offsets gives its
    // height on the map whichever panel holds it.
    const float y = button->parent()->parent()->rect().anchoredPosition.y + button->rect().anchoredPosition.y;
    EXPECT_GT(y, 300);
    EXPECT_LT(y, 1700);
}

// The second panel lies 2650 above the first when its levels are higher and 2650 below when they
// are lower. In endsIn7 the panel of level 31 is at -360 and that of 41 at 2290; in endsIn0 the
// panel of 31 is at 1240 and that of 21 at -1410.
INSTANTIATE_TEST_SUITE_P(
    LevelMap, RoadLayout,
    testing::Values(
        // Level 1: the first ten, shifted up by 1050, the next ten above.
        RoadCase{"first", 100, 1, 1, 11, 1050, 1050 + 2650},
        // A level ending in 0: the ten after it first, then the ten holding it moved in below.
        RoadCase{"endsIn0", 100, 30, 31, 21, 1240, 1240 - 2650},
        RoadCase{"endsIn7", 100, 37, 31, 41, -360, -360 + 2650},
        // The last ten: the ten before them below; the last level in view, at the limit.
        RoadCase{"last", 100, 100, 91, 81, -1240, -1240 - 2650},
        RoadCase{"lastOf95", 95, 95, 91, 81, 60, 60 - 2650},
        // Past the end of the map: its last ten, the end of the road in view.
        RoadCase{"pastTheEnd", 40, 41, 31, 21, -1240, -1240 - 2650}),
    [](const testing::TestParamInfo<RoadCase>& param) { return std::string(param.param.name); });

TEST_F(LevelMapTest, AMapOfTenLevelsOrFewerHasOnePanel) {
    StartLevels(5, 3);
    BuildMap();
    EXPECT_EQ(map->panel1InitLevel, 1);
    EXPECT_FALSE(Panel(2).element().activeSelf());
    for (int level = 1; level <= 5; ++level) EXPECT_TRUE(Button(level)->activeInHierarchy()) << level;
    // The panel still labels its buttons beyond the last level and merely hides them, so level 6
    // is found but inactive, whereas nothing is ever labelled 0.
    EXPECT_FALSE(Button(6)->activeSelf());
    EXPECT_EQ(Button(0), nullptr);
}

TEST_F(LevelMapTest, LevelsPastTheEndAreHiddenAndTheRoadEndsAboveTheLast) {
    StartLevels(95, 92);
    BuildMap();
    LevelsPanelManager* last = PanelStarting(91);
    ASSERT_NE(last, nullptr);
    for (int level = 96; level <= 100; ++level) EXPECT_FALSE(Button(level)->activeSelf()) << level;
    EXPECT_FALSE(Button(95)->GetComponent<LevelButtonManager>()->nextLineImage->element().activeSelf());
    // Level 95 is the fifth button of the panel starting at 91, hence index 4; the panel ends 500
    // above it instead of at its full 2650.
    EXPECT_FLOAT_EQ(last->element().rect().sizeDelta.y, kButtonPositions[4].y + 500);
    // Scrolled back down, the same panel takes the whole height again.
    last->Init(92, 81, 95, map->levelScreenParamFile);
    EXPECT_FLOAT_EQ(last->element().rect().sizeDelta.y, 2650);
    // Level 90 is the last button of its panel but not of the map, so its road goes on to 91.
    EXPECT_TRUE(Button(90)->GetComponent<LevelButtonManager>()->nextLineImage->element().activeSelf());
}

TEST_F(LevelMapTest, TheTabsTakeTheirPlacesAndCurrenciesFromTheParameters) {
    ui.SetScreen(1080, 2340);
    // The safe area starts at the bottom and stops 96 short of the top, so what hangs from the top
    // edge has to move down by 96.
    ui.SetSafeArea({0, 0, 1080, 2340 - 96});  // a 96-pixel notch
    StartLevels(40, 3);
    Element *lives = nullptr, *coins = nullptr, *gems = nullptr;
    Vantor::Navigation::CurrencyPanelManager* coinTab = nullptr;
    // The tabs are handed over before the map's first frame, in which it places them and gives the
    // coin tab its currency.
    BuildMap([&](LevelScreenManager& m) {
        Element& canvas = *m.homePanel;
        auto tab = [&](const char* name) -> Element& {
            return engine::ui::Build(canvas, name).Anchor({0, 1}).Pivot({0, 1}).Size(250, 96).Pos(0, -40);
        };
        lives = &tab("Lives");
        coins = &tab("Coins");
        gems = &tab("Gems");
        coinTab = &coins->AddComponent<Vantor::Navigation::CurrencyPanelManager>();
        coinTab->currencyCounter = &engine::ui::Build(*coins, "Counter").Text("", 40).Get<ui::Text>();
        m.livesTab = lives;
        m.currency1Tab = coins;
        m.currency2Tab = gems;
    });
    // The parameters give this tab position 0, which hides it.
    EXPECT_FALSE(gems->activeSelf());
    EXPECT_EQ(coinTab->currencyId, "currency_coin");
    EXPECT_EQ(coinTab->currencyCounter->text(), "100");
    // They drop in from above the screen to their places, below the notch.
    EXPECT_GT(lives->rect().anchoredPosition.y, 0);
    Frames(40);
    // The tabs hang from the top left corner, so a positive y is above the screen. At rest y is
    // -40 - 96 = -136; position 1 puts the lives at x 72 and position 3 the coins at x 757.
    EXPECT_EQ(lives->rect().anchoredPosition, (Vec2{72, -40 - 96}));
    EXPECT_EQ(coins->rect().anchoredPosition, (Vec2{757, -40 - 96}));
}

// ---- Drawing a button

TEST_F(LevelMapTest, EachButtonShowsItsLevelsState) {
    StartLevels(40, 3);
    BuildMap();
    struct Case {
        int level;
        const char* face;
        // The roads out and in are the lines to the next and from the previous level. A line is
        // done once the level it starts from is completed: with level 3 current, the line from 2
        // to 3 is done and the one from 3 to 4 is not. Level 1 has no line in.
        bool number, crown, pressable, roadOutDone, roadInDone, roadIn;
    };
    const Case cases[] = {
        {1, "DoneFace", true, true, true, true, false, false},
        {2, "DoneFace", true, true, true, true, true, true},
        {3, "CurrentFace", true, false, true, false, true, true},
        {4, "LockedFace", false, false, false, false, false, true},
    };
    // The same numbers as the completedRoadColor values that StartLevels writes into the
    // parameters.
    const engine::Color done{0.9f, 0.7f, 0.2f, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Element* button = Button(c.level);
        ASSERT_NE(button, nullptr);
        auto& b = *button->GetComponent<LevelButtonManager>();
        for (const char* face : {"CurrentFace", "DoneFace", "LockedFace"})
            EXPECT_EQ(button->FindExact(face)->activeSelf(), std::string(face) == c.face) << face;
        // Asked through the hierarchy because the number sits inside a face and disappears along
        // with it.
        EXPECT_EQ(b.levelNumberText->element().activeInHierarchy(), c.number);
        if (c.number) {
            EXPECT_EQ(b.levelNumberText->text(), std::to_string(c.level));
            // The number has to hang under the face that is showing, or it would be hidden with
            // another one.
            EXPECT_EQ(b.levelNumberText->element().parent()->name(), c.face);
        }
        EXPECT_EQ(b.crown->activeSelf(), c.crown);
        EXPECT_EQ(b.button->interactable(), c.pressable);
        EXPECT_TRUE(b.nextLineImage->element().activeSelf());
        EXPECT_EQ(b.nextLineImage->color == done, c.roadOutDone);
        EXPECT_EQ(b.prevLineImage->element().activeSelf(), c.roadIn);
        EXPECT_EQ(b.prevLineImage->color == done, c.roadInDone);
    }
    // The current level's number takes the current style (bigger, dark); the others the unlocked one.
    EXPECT_GT(Button(3)->GetComponent<LevelButtonManager>()->levelNumberText->fontSize(),
              Button(2)->GetComponent<LevelButtonManager>()->levelNumberText->fontSize());
}

TEST_F(LevelMapTest, ARelabelledButtonDropsWhatItShowedBefore) {
    StartLevels(40, 12);
    BuildMap();
    // The reference stays good through the relabelling, while a lookup of level 5 would not,
    // because Init renames the button after its new level.
    auto& b = *Button(5)->GetComponent<LevelButtonManager>();
    ASSERT_TRUE(b.crown->activeSelf());
    // Level 25 with level 12 current, on a map of 40: a button that was completed turns into a
    // locked one.
    b.Init(25, 12, 40, map->levelScreenParamFile, nullptr, nullptr);
    EXPECT_FALSE(b.crown->activeSelf());
    EXPECT_TRUE(b.lockedLevelImage->activeSelf());
    EXPECT_FALSE(b.unlockedLevelImage->activeSelf());
    EXPECT_FALSE(b.levelNumberText->element().activeInHierarchy());
    EXPECT_EQ(b.element().name(), "LevelButton 25");
}

TEST(LevelButtonStars, SlotsByTheStarsALevelOffers) {
    using Slot = LevelButtonManager::StarSlot;
    // A slot is a place on the button (0 left, 1 middle, 2 right) and starIndex tells which star
    // is shown there. With two stars the middle stays free, so slot 2 shows star 1; a single star
    // takes the middle slot but at height -110, not the -134 it has among three.
    auto slots = [](int n) { return LevelButtonManager::StarSlots(n); };
    auto same = [](const std::vector<Slot>& got, const std::vector<Slot>& want) {
        if (got.size() != want.size()) return false;
        for (size_t i = 0; i < got.size(); ++i)
            if (got[i].slot != want[i].slot || !(got[i].position == want[i].position) ||
                got[i].starIndex != want[i].starIndex)
                return false;
        return true;
    };
    EXPECT_TRUE(same(slots(3), {{0, {-70, -110}, 0}, {1, {0, -134}, 1}, {2, {70, -110}, 2}}));
    EXPECT_TRUE(same(slots(2), {{0, {-40, -110}, 0}, {2, {40, -110}, 1}}));
    EXPECT_TRUE(same(slots(1), {{1, {0, -110}, 0}}));
    EXPECT_TRUE(slots(0).empty());
    // More stars than there are slots give no slots, just as zero does.
    EXPECT_TRUE(slots(4).empty());
}

TEST_F(LevelMapTest, WithStarsACompletedLevelFillsTheStarsObtained) {
    StartLevels(40, 5, true);
    Asset("Vantor/Levels/level_2.json", levels_test::LevelFile("3"));
    // Saved before the map is built, so that the buttons find the stars when they are first
    // labelled.
    data->SaveStarsObtained(2, true, false, true);
    BuildMap();
    auto& b = *Button(2)->GetComponent<LevelButtonManager>();
    EXPECT_FALSE(b.crown->activeSelf());
    ASSERT_TRUE(b.star1Bg->activeSelf() && b.star2Bg->activeSelf() && b.star3Bg->activeSelf());
    // The first child of a star's background is the filled star: shown for stars 1 and 3, hidden
    // for star 2, which was not obtained.
    EXPECT_TRUE(b.star1Bg->child(0)->activeSelf());
    EXPECT_FALSE(b.star2Bg->child(0)->activeSelf());
    EXPECT_TRUE(b.star3Bg->child(0)->activeSelf());
    EXPECT_EQ(b.star2Bg->rect().anchoredPosition, (Vec2{0, -134}));
    // Level 7 is still locked while level 5 is current, so it shows no stars, not even empty ones.
    EXPECT_FALSE(Button(7)->GetComponent<LevelButtonManager>()->star1Bg->activeSelf());
}

// ---- Touch scrolling

TEST_F(LevelMapTest, TheRoadFollowsTheFingerUpToTheHardLimitAndSpringsBack) {
    StartLevels(100, 1);
    BuildMap();
    ASSERT_FLOAT_EQ(PanelY(1), 1050);
    Drag({30, 30, 30, 30});
    EXPECT_GT(PanelY(1), 1050 + 100);
    // Far past the limit: the road stops at 1550 at the most.
    Drag({100, 100, 100, 100, 100, 100, 100});
    EXPECT_LE(PanelY(1), 1550);
    // The lower bound matters to the next check: from above 1400, six frames of springing back
    // take 200 units and still leave the road short of its rest at 1050.
    EXPECT_GT(PanelY(1), 1400);
    // Let go, it comes back to rest on 1050 at 2000 units a second.
    const float from = PanelY(1);
    Frames(6);
    EXPECT_NEAR(PanelY(1), from - 2000.f * 6 / 60, 1);
    // From 1550 at the most the way back is 500 units, or 15 frames, so 30 are enough, and the
    // road must stop exactly on 1050 without running past it.
    Frames(30);
    EXPECT_FLOAT_EQ(PanelY(1), 1050);
    EXPECT_NEAR(PanelY(2), 1050 + 2650, 0.01f);
}

TEST_F(LevelMapTest, AFlingTakesItsSpeedFromTheLastSixDragFrames) {
    StartLevels(100, 50);
    BuildMap();
    map->moveDesaccelerationForce = 0;  // keep the speed to read it
    // Ten frames: four slow ones, then six of 40 pixels, down the screen.
    Drag({-5, -5, -5, -5, -40, -40, -40, -40, -40, -40});
    // 240 units over the five frame gaps between the six.
    EXPECT_NEAR(map->moveVel, 240 / (5.f / 60), 1);
    EXPECT_EQ(map->moveDirection, -1);
    const float y = PanelY(1);
    Frames(1);
    // moveVel has no sign and moveDirection carries it; at -1 the panel goes down by 2880 / 60 =
    // 48 units in a frame.
    EXPECT_NEAR(PanelY(1), y - map->moveVel / 60, 0.5f);
}

TEST_F(LevelMapTest, AVeryFastFlingIsCappedAndSlowsToAStop) {
    StartLevels(100, 50);
    BuildMap();
    Drag({300, 300, 300});
    // 300 units a frame would be 18000 a second, so the cap of 5000 applies. The frame Drag runs
    // after lifting the finger has already slowed the fling once.
    EXPECT_FLOAT_EQ(map->moveVel, 5000 - map->moveDesaccelerationForce / 60);
    EXPECT_EQ(map->moveDirection, 1);
    Frames(90);
    EXPECT_EQ(map->moveVel, 0);
}

TEST_F(LevelMapTest, ATapIsNoFlingAndTouchesOffTheMapMoveNothing) {
    StartLevels(100, 50);
    BuildMap();
    const float y = PanelY(1);
    rt.Get<engine::Input>().InjectTap({540, 700});
    Frames(3);
    EXPECT_EQ(map->moveVel, 0);
    EXPECT_FLOAT_EQ(PanelY(1), y);
    // A finger that starts on the popup layer (over the map, not on it) does not drag the road.
    auto cover = engine::ui::Build(*popups, "Cover").Stretch().Image("");
    // The cover fills the popup canvas, which is sorted above the map's canvas, so the touch lands
    // on it first.
    Drag({50, 50, 50});
    EXPECT_FLOAT_EQ(PanelY(1), y);
    cover.element().Destroy();
}

TEST_F(LevelMapTest, WhileAPopupIsOpenTheRoadStaysAndAFlingStopsAtOnce) {
    StartLevels(100, 50);
    BuildMap();
    Drag({200, 200, 200});
    // The fling must still be running here, or the zero speed after the key press would prove
    // nothing.
    ASSERT_GT(map->moveVel, 0);
    Press(engine::Key::Escape);  // the quit popup
    ASSERT_TRUE(map->quitPopup);
    EXPECT_TRUE(map->Blocked());
    EXPECT_EQ(map->moveVel, 0);
    const float y = PanelY(1);
    Drag({-60, -60, -60});
    EXPECT_FLOAT_EQ(PanelY(1), y);
    // Hiding the home panel blocks it too.
    map->quitPopup->Destroy();
    // The destroyed popup needs a frame to go before the map counts as free again.
    Frames(1);
    EXPECT_FALSE(map->Blocked());
    homePanel->SetActive(false);
    // No frame is run after hiding the panel: Blocked has to answer for the new state at once.
    EXPECT_TRUE(map->Blocked());
}

TEST_F(LevelMapTest, TheArrowKeysFlingTheRoadUpAndDown) {
    StartLevels(100, 50);
    BuildMap();
    // Follows a level instead of a panel, because a fling can relabel the panels on the way. A
    // level that is on neither panel any more counts as far below, so the check for moving down
    // also holds once level 50 has scrolled away.
    auto levelY = [this](int level) {
        Element* b = Button(level);
        return b ? b->parent()->parent()->rect().anchoredPosition.y + b->rect().anchoredPosition.y : -1e9f;
    };
    const float y = levelY(50);
    Press(engine::Key::Up);  // up the road: it moves down the screen
    EXPECT_EQ(map->moveDirection, -1);
    Frames(60);
    EXPECT_LT(levelY(50), y - 500);
    Press(engine::Key::Down);
    EXPECT_EQ(map->moveDirection, 1);
    EXPECT_GT(map->moveVel, 0);
    Press(engine::Key::Escape);
    // Escape opens the quit popup, and that stops the running fling.
    EXPECT_EQ(map->moveVel, 0);
    Press(engine::Key::Up);  // not while a popup is open
    EXPECT_EQ(map->moveVel, 0);
}

TEST_F(LevelMapTest, ScrollingUpTheRoadRelabelsOnePanelAtATime) {
    StartLevels(100, 1);
    BuildMap();
    // Down the screen: the road goes up, towards the higher levels.
    for (int i = 0; i < 12; ++i) Drag({-200, -200, -200, -200, -200});
    Frames(120);
    const int low = std::min(map->panel1InitLevel, map->panel2InitLevel);
    // The lower panel started at 1, so reaching 21 takes more than one relabelling.
    EXPECT_GE(low, 21);
    EXPECT_EQ(std::abs(map->panel1InitLevel - map->panel2InitLevel), 10);
    // The two panels stay stacked edge to edge, in level order.
    LevelsPanelManager& lower = map->panel1InitLevel < map->panel2InitLevel ? Panel(1) : Panel(2);
    LevelsPanelManager& upper = &lower == &Panel(1) ? Panel(2) : Panel(1);
    EXPECT_FLOAT_EQ(upper.element().rect().anchoredPosition.y - lower.element().rect().anchoredPosition.y,
                    2650);
    EXPECT_TRUE(Button(low)->activeInHierarchy());
    // The button that once carried level 1 has been given a higher level, so the name is gone.
    EXPECT_EQ(Button(1), nullptr);
}

TEST_F(LevelMapTest, TheTopOfTheMapKeepsTheLastLevelInView) {
    StartLevels(40, 35);
    BuildMap();
    for (int i = 0; i < 6; ++i) Drag({-250, -250, -250, -250});
    Frames(120);
    LevelsPanelManager* last = PanelStarting(31);
    ASSERT_NE(last, nullptr);
    // The same resting place as in the road cases "last" and "pastTheEnd", which also end on a
    // full panel of ten.
    EXPECT_FLOAT_EQ(last->element().rect().anchoredPosition.y, -1240);
    EXPECT_TRUE(map->validPanelPositions());
    EXPECT_FALSE(map->overflowBottom());
}

TEST_F(LevelMapTest, ComingBackToTheHomePanelRecentresTheRoad) {
    StartLevels(100, 47);
    BuildMap();
    const float y = PanelY(1);
    Drag({-150, -150, -150});
    Frames(60);
    // The road has to be away from its starting place first, or recentring would have nothing to
    // show.
    ASSERT_NE(PanelY(1), y);
    homePanel->SetActive(false);
    Frames(1);
    homePanel->SetActive(true);
    Frames(1);
    EXPECT_EQ(map->panel1InitLevel, 41);
    // The last digit of level 47 picks entry 7, and panel 1 gets the ten holding the level, 41 to
    // 50.
    EXPECT_NEAR(map->levelPanel1->element().rect().anchoredPosition.y, Vantor::LevelMap::kLevelShift[7], 1);
}

// ---- The back key and the popups

TEST_F(LevelMapTest, TheBackKeyOpensTheQuitPopupAndThenClosesIt) {
    StartLevels(40, 3);
    BuildMap();
    Press(engine::Key::Escape);
    ASSERT_TRUE(map->quitPopup);
    EXPECT_NE(rt.Find("PopupCanvas/QuitPopup"), nullptr);
    // Backspace has to act as the back key just as Escape does.
    Press(engine::Key::Backspace);
    Frames(60);  // the closing slide
    EXPECT_FALSE(map->quitPopup);
    EXPECT_EQ(rt.Find("QuitPopup"), nullptr);
}

TEST_F(LevelMapTest, TheBackKeyClosesTheFirstOpenPopupInItsOrder) {
    StartLevels(40, 3);
    BuildMap();
    map->ShowLevelStartPopup(3);
    map->ShowNoMoreLivesPopup();
    Frames(30);
    Press(engine::Key::Escape);
    Frames(60);
    // The lives popup was opened second but comes first in the order. One press closes one popup,
    // so the level start popup needs a second press.
    EXPECT_FALSE(map->noMoreLivesPopup);
    EXPECT_TRUE(map->levelStartPopup);
    Press(engine::Key::Escape);
    Frames(60);
    EXPECT_FALSE(map->levelStartPopup);
    // A press that closes a popup must not open the quit popup as well.
    EXPECT_FALSE(map->quitPopup);
}

TEST_F(LevelMapTest, ADueRatingRequestOpensAtStartAndTheBackKeyAnswersLater) {
    StartAnalytics();
    // Level 4 is past the required level 2, so the request is due; the next test sets 8 and gets
    // none.
    Asset("Vantor/rate_us_params.json", R"({"requiredLevel": 2, "rateIntervalType": 1, "rateInterval": 3})");
    StartLevels(40, 4);
    AddModule<Vantor::RateUs::RateUsManager>("RateUs").Init();
    AddModule<Vantor::RateUs::RateUsActionManager>("RateUsActions").Init();
    // The popup opens in the map's first frame, so its template has to be there before that.
    BuildMap([](LevelScreenManager& m) { m.rateUsPopupPrefab = scenes::RateUsPopup(); });
    ASSERT_TRUE(map->rateUsPopup);
    EXPECT_TRUE(rt.log().Contains("rate_us_shown"));
    // The level is recorded when the popup is shown, before the player has answered.
    EXPECT_EQ(Vantor::RateUs::RateUsManager::instance->RateUs.LastLevelAsked, 4);
    EXPECT_TRUE(map->Blocked());
    Frames(30);
    Press(engine::Key::Escape);
    // The answer is logged at the key press, while the popup takes until the frames below to
    // close.
    EXPECT_TRUE(rt.log().Contains("rate_us_answered_later"));
    Frames(60);
    EXPECT_FALSE(map->rateUsPopup);
    EXPECT_FALSE(map->quitPopup);
}

TEST_F(LevelMapTest, NoRatingRequestBeforeItIsDue) {
    Asset("Vantor/rate_us_params.json", R"({"requiredLevel": 8, "rateIntervalType": 1, "rateInterval": 3})");
    StartLevels(40, 4);
    AddModule<Vantor::RateUs::RateUsManager>("RateUs").Init();
    AddModule<Vantor::RateUs::RateUsActionManager>("RateUsActions").Init();
    BuildMap([](LevelScreenManager& m) { m.rateUsPopupPrefab = scenes::RateUsPopup(); });
    EXPECT_FALSE(map->rateUsPopup);
    EXPECT_FALSE(map->Blocked());
}

TEST_F(LevelMapTest, ALevelButtonOpensTheLevelStartPopupWhileALifeIsLeft) {
    Asset("Vantor/lives_params.json", R"({"useLives": true, "initialLives": 1, "maxNormalLives": 5,
        "maxTotalLives": 8, "livesRefreshTimeInMinutes": 20})");
    StartLevels(40, 3);
    auto& livesData = AddModule<Vantor::Lives::LivesManager>("Lives");
    livesData.Init();
    auto& lives = AddModule<Vantor::Lives::LivesActionManager>("LivesActions");
    lives.Init();
    BuildMap();
    livesData.Lives.Lives = 1;
    // The next life is put 20 minutes ahead so that none comes back during the test.
    livesData.Lives.NextLifeTime = rt.deviceClock().LocalNow() + engine::ticks::kPerMinute * 20;
    Button(2)->GetComponent<ui::Button>()->Click();
    EXPECT_TRUE(map->levelStartPopup);
    EXPECT_FALSE(map->noMoreLivesPopup);
    map->levelStartPopup->Destroy();
    Frames(1);
    // Takes the single life, so the next click has to open the other popup.
    lives.LifeLost();
    ASSERT_EQ(lives.GetLives(), 0);
    Button(3)->GetComponent<ui::Button>()->Click();
    EXPECT_FALSE(map->levelStartPopup);
    EXPECT_TRUE(map->noMoreLivesPopup);
    // A locked level takes no press at all.
    map->noMoreLivesPopup->Destroy();
    Frames(1);
    // Level 3 is current, so level 4 is locked and its button is not interactable; the click must
    // open neither popup, although no life is left.
    Button(4)->GetComponent<ui::Button>()->Click();
    EXPECT_FALSE(map->levelStartPopup);
    EXPECT_FALSE(map->noMoreLivesPopup);
}

// ---- The end of the road and the event panels

TEST_F(LevelMapTest, PastTheLastLevelTheRoadEndsInTheWayToTheChampions) {
    StartLevels(40, 41);
    BuildMap();
    LevelsPanelManager* last = PanelStarting(31);
    ASSERT_NE(last, nullptr);
    ASSERT_TRUE(last->championsEntry->activeInHierarchy());
    // The entry belongs to the panel with the last level, so the panel of levels 21 to 30 must not
    // show it.
    EXPECT_FALSE((last == &Panel(1) ? Panel(2) : Panel(1)).championsEntry->activeSelf());
    int opened = 0;
    map->openChampionsMode = [&] { ++opened; };
    actions->SetSelectedLevel(3);  // a replay earlier on
    auto* button = last->championsEntry->Find("ChampionsButton")->GetComponent<ui::Button>();
    button->Click();
    EXPECT_EQ(opened, 1);
    // The click has to replace the replayed level 3 with the current level, 41, so that the
    // champions mode does not start from an old selection.
    EXPECT_EQ(actions->getSelectedLevel(), 41);
}

// With 40 of 40 current the last level is still to be played; the entry needs a current level of
// 41.
TEST_F(LevelMapTest, TheChampionsEntryWaitsUntilEveryLevelIsDone) {
    StartLevels(40, 40);
    BuildMap();
    for (int i : {1, 2}) EXPECT_FALSE(Panel(i).championsEntry->activeSelf());
}

TEST_F(LevelMapTest, AnEventPanelWaitsForItsFeatureAndForNetworkTime) {
    StartLevels(40, 3);
    Element& daily = engine::ui::Build(engine::ui::BuildCanvas(rt, "Columns"), "Daily");
    BuildMap([&](LevelScreenManager& m) { m.dailyRewardEventPanel = &daily; });
    EXPECT_FALSE(daily.activeSelf()) << "no such feature";
    int refreshed = 0;
    // The feature is given to the map as three functions. Here it is present and says it is
    // available, so the missing network time is the one thing left to keep the panel hidden.
    map->dailyRewardFeature.present = [] { return true; };
    map->dailyRewardFeature.refresh = [&] { ++refreshed; };
    map->dailyRewardFeature.available = [] { return true; };
    map->RefreshEventPanels();
    // The feature is refreshed once for the call, even though its panel stays hidden.
    EXPECT_EQ(refreshed, 1);
    EXPECT_FALSE(daily.activeSelf()) << "no network time";
}

}  // namespace
