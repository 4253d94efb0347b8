// The popups of a level that cannot go on normally: quit, no more lives, level failed, revive
// and quit level, with the level flow's Revive, Pause and objectives popup.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "economy/lives/next_life_countdown.h"
#include "popups/level_failed/level_failed_popup_manager.h"
#include "popups/no_more_lives/no_more_lives_popup_manager.h"
#include "popups/objectives/objectives_popup_manager.h"
#include "popups/popups_fixture.h"
#include "popups/quit/quit_popup_manager.h"
#include "popups/quit_level/quit_level_popup_manager.h"
#include "popups/revive/revive_popup_manager.h"
#include "scenes/level_popups.h"

namespace {

namespace ticks = engine::ticks;
using Vantor::Level::LevelFailedPopupManager;
using Vantor::Level::QuitLevelPopupManager;
using Vantor::Level::RevivePopupManager;
using Vantor::Lives::NoMoreLivesPopupManager;

class Popups : public popups_test::PopupsTest {
  protected:
    int64_t Coins() { return currencies->Currency("currency_coin")->Amount(); }
    // Saves as well, so the stored balance agrees with the live one before a popup changes it.
    void SetCoins(int64_t amount) {
        currencies->Currency("currency_coin")->SetAmount(amount);
        currencies->save();
    }
};

// ---- Quit ----

TEST_F(Popups, QuitExitsTheAppAfterClosingAndContinueAnswersOnce) {
    Start();
    // Counted instead of kept as a flag, so that a second answer would show up.
    int continued = 0;
    Open(scenes::QuitPopup()).GetComponent<Vantor::QuitPopupManager>()->SetContinueAction([&] {
        ++continued;
    });
    // Leaves the popup time to finish opening before its buttons are tapped.
    Seconds(0.6);
    TapOn("QuitContinueButton");
    // Tapped while the popup is already closing; the first button has answered, so this one must
    // not raise the count to 2.
    TapOn("QuitCloseButton");
    Seconds(1);
    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(Gone());
    EXPECT_FALSE(rt.quitRequested());

    Open(scenes::QuitPopup());
    Seconds(0.6);
    TapOn("QuitExitButton");
    EXPECT_FALSE(rt.quitRequested()) << "the app quits once the popup has closed";
    Seconds(1);
    EXPECT_TRUE(rt.quitRequested());
}

// ---- No more lives ----

class NoMoreLives : public Popups {
  protected:
    NoMoreLivesPopupManager& OpenWithNextLifeIn(double seconds) {
        Start();
        // Lives are set to 0 and the next one is due at a point in clock ticks. The cast comes
        // after the multiplication, so a fraction such as the 0.4 in 125.4 s is kept.
        SetLives(0, Now() + static_cast<int64_t>(seconds * ticks::kPerSecond));
        Open(scenes::NoMoreLivesPopup());
        auto& m = Manager<NoMoreLivesPopupManager>();
        m.Init();
        return m;
    }
    std::string Countdown() const { return TextOf("NoMoreLivesTimerText"); }
};

TEST_F(NoMoreLives, TheCountdownMatchesTheNextLifeAndClosesWhenItComes) {
    // 125.4 s is cut to 125, one is added, and 126 s reads as 02:06. The extra second keeps the
    // popup from reaching zero before the life has arrived.
    auto& m = OpenWithNextLifeIn(125.4);
    EXPECT_EQ(Countdown(), "02:06") << "whole seconds left, plus one";
    EXPECT_FLOAT_EQ(m.timer, 126);
    Seconds(1.5);
    // 126 - 1.5 = 124.5; the tolerance covers the rounding of many small steps.
    EXPECT_NEAR(m.timer, 124.5, 1e-3) << "on the fixed step";
    // Only the start is compared, as the last digit depends on when the text was last redrawn.
    EXPECT_TRUE(Countdown().starts_with("02:0"));
    // 125.5 s have now passed, so the life is due but the timer still has about half a second left
    // and the popup stays open.
    Seconds(124.0);
    EXPECT_FALSE(Gone());
    // The last redraw, as it closes, reads zero.
    Seconds(0.8);
    EXPECT_EQ(Countdown(), "00:00");
    // The count has ended, but the closing animation is still running.
    EXPECT_FALSE(Gone());
    Seconds(1.0);
    EXPECT_TRUE(Gone());
    EXPECT_EQ(lives->GetLives(), 1);
}

TEST_F(NoMoreLives, AnyVideoThatGivesALifeClosesIt) {
    // The next life is ten minutes away, so only a video can close the popup within this test.
    OpenWithNextLifeIn(600);
    Seconds(0.6);
    Earn("other");
    Seconds(1);
    EXPECT_FALSE(Gone()) << "no life came with that video";
    // This video comes from the popup's own placement and brings a life, which is what closes the
    // popup; the placement's id alone would not be enough.
    TapOn("NoMoreLivesVideoButton");
    Seconds(1);
    EXPECT_EQ(lives->GetLives(), 1);
    EXPECT_TRUE(Gone());
}

TEST_F(NoMoreLives, TheCurrencyOfferShowsOnlyWhenAffordableAndBuysLives) {
    // The parameters are set before the popup is opened, since the price decides whether the
    // button shows.
    Param("no_more_lives_popup_params.json", R"({"useCurrency": true, "currencyId": "currency_coin",
        "currencyAmount": 120, "currencyLivesReward": 5, "rewardedVideoId": "no_more_lives"})");
    OpenWithNextLifeIn(600);
    EXPECT_FALSE(Shown("NoMoreLivesCurrencyButtonBg")) << "100 coins do not pay 120";
    // Removes the first popup before another is opened, because the helpers look parts up by name.
    popup->Destroy();
    Frames(1);

    SetCoins(150);
    Open(scenes::NoMoreLivesPopup());
    // The modules keep running, so the player still has no lives and only the balance differs from
    // the first attempt.
    Manager<NoMoreLivesPopupManager>().Init();
    ASSERT_TRUE(Shown("NoMoreLivesCurrencyButtonBg"));
    EXPECT_EQ(TextOf("CurrencyAmount"), "120");
    EXPECT_EQ(Part("CurrencyIcon").GetComponent<engine::ui::Image>()->sprite,
              currencies->CurrencyIcon("currency_coin"));
    Seconds(0.6);
    TapOn("NoMoreLivesCurrencyButton");
    TapOn("NoMoreLivesCurrencyButton");
    // 150 - 120 = 30 and five lives, not ten: the second tap neither pays nor grants anything.
    EXPECT_EQ(Coins(), 30);
    EXPECT_EQ(lives->GetLives(), 5);
    EXPECT_NE(store.GetString("key_currency_currency_coin_data").find("\"Amount\":30"), std::string::npos);
    Seconds(1);
    EXPECT_TRUE(Gone());
}

TEST_F(NoMoreLives, WithoutTheOfferTheCurrencyButtonIsHidden) {
    // A price of 1 is easily covered by 100 coins, so only the switched-off offer can hide the
    // button.
    Param("no_more_lives_popup_params.json", R"({"useCurrency": false, "currencyId": "currency_coin",
        "currencyAmount": 1, "currencyLivesReward": 5, "rewardedVideoId": "no_more_lives"})");
    OpenWithNextLifeIn(600);
    EXPECT_FALSE(Shown("NoMoreLivesCurrencyButtonBg"));
    EXPECT_EQ(Manager<NoMoreLivesPopupManager>().rewardedVideoId, "no_more_lives");
}

// ---- Level failed ----

struct FailedCase {
    // Also becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    bool useLives;
    // The lives left when the level fails; meant to have no effect when useLives is false.
    int32_t lives;
    const char* button;  // the continue button's text
    bool retry;          // continue opens the level start popup
};

class LevelFailed : public Popups, public testing::WithParamInterface<FailedCase> {};

TEST_P(LevelFailed, RetriesWhileALifeIsLeftElseGoesToTheMap) {
    const FailedCase& c = GetParam();
    // Makes the map scene available, so leaving ends in MenuScreen; with false the fallback is
    // LoadedScreen.
    Scenes(true);
    Start(c.useLives);
    // The next life is ten minutes off, so the count can't change during the test.
    SetLives(c.lives, Now() + 600 * ticks::kPerSecond);
    actions->SetSelectedLevel(9);
    actions->levelFailedPopupPrefab = scenes::LevelFailedPopup();
    // The last argument is the sorting order, which has to reach the level start popup opened by a
    // retry as well.
    actions->LevelFailed(12.5f, 3, &layer, "Default", 7);
    // The failure is reported as the popup opens, before the player chooses anything.
    EXPECT_EQ(fails, std::vector<int32_t>{9});
    popup = layer.child(0);
    Seconds(0.6);
    EXPECT_EQ(TextOf("Panel/Title"), "Level 9");
    EXPECT_EQ(TextOf("LevelFailedMessage"), "Better luck next time!");
    EXPECT_EQ(TextOf("LevelFailedContinueButton"), c.button);
    TapOn("LevelFailedContinueButton");
    Seconds(1);
    if (c.retry) {
        ASSERT_EQ(layer.childCount(), 1u);
        engine::Element* start = layer.child(0);
        EXPECT_EQ(start->name(), "LevelStartPopup");
        // The retry offers the level that was selected when it failed.
        EXPECT_EQ(start->GetComponent<Vantor::Level::LevelStartPopupManager>()->levelNumber, 9);
        EXPECT_EQ(start->GetComponent<engine::ui::Canvas>()->sortingOrder, 7)
            << "on the failed popup's order";
        EXPECT_TRUE(starts.empty()) << "the level starts from the level start popup";
    } else {
        EXPECT_TRUE(Gone());
        EXPECT_EQ(rt.activeScene().name(), "MenuScreen");
    }
}

// The first two cases differ only in the lives left. The third has none either but can still
// retry, because lives are switched off.
INSTANTIATE_TEST_SUITE_P(Cases, LevelFailed,
                         testing::Values(FailedCase{"WithALife", true, 2, "Retry", true},
                                         FailedCase{"WithoutLives", true, 0, "Continue", false},
                                         FailedCase{"LivesNotUsed", false, 0, "Retry", true}),
                         [](const testing::TestParamInfo<FailedCase>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(Popups, LevelFailedCloseGoesToTheMapAndBrokenRecordsAreWarnings) {
    Scenes(false);
    Start();
    // Broken after the modules have started, so it is the popup's own reading of the record that
    // is tested.
    Param("game_screen_params.json", "{broken");
    Open(scenes::LevelFailedPopup());
    Seconds(0.6);
    EXPECT_EQ(WarningsContaining("syntax error"), 1u) << "the parser's message, as a warning";
    // A record that can't be read leaves the popup with default values, here an empty id, and it
    // can still be closed.
    EXPECT_TRUE(Manager<LevelFailedPopupManager>().paramFile.interstitialId.empty());
    TapOn("LevelFailedCloseButton");
    Seconds(1);
    EXPECT_EQ(rt.activeScene().name(), "LoadedScreen") << "the loaded screen while there is no map";
}

// ---- Revive ----

struct ReviveCase {
    const char* name;
    // The offers switched on in the parameters; together with the balance below they are the input
    // of a case.
    bool videos, currency;
    int64_t coins;
    // The expected look: whether the countdown, the video button and the currency button are
    // shown.
    bool clock, videoButton, currencyButton;
};

class ReviveLooks : public Popups, public testing::WithParamInterface<ReviveCase> {};

TEST_P(ReviveLooks, FollowTheOffers) {
    const ReviveCase& c = GetParam();
    auto flag = [](bool b) { return b ? "true" : "false"; };
    // The parameter text is put together per case, with a fixed price of 50 coins and a time of 10
    // s.
    Param("revive_popup_params.json",
          std::string(R"({"useRewardedVideos": )") + flag(c.videos) +
              R"(, "rewardedVideoId": "revive", "useCurrency": )" + flag(c.currency) +
              R"(, "currencyId": "currency_coin", "currencyAmount": 50, "timerInSeconds": 10})");
    Start();
    SetCoins(c.coins);
    Open(scenes::RevivePopup());
    auto& m = Manager<RevivePopupManager>();
    EXPECT_EQ(m.useTimer, c.clock);
    EXPECT_EQ(m.icon->sprite, c.clock ? m.clockSprite : m.sadFaceSprite);
    EXPECT_EQ(Shown("ReviveTimerText"), c.clock);
    // The message and the countdown take turns: exactly one of them is shown.
    EXPECT_EQ(Shown("ReviveMessage/Text"), !c.clock);
    EXPECT_EQ(Shown("ReviveVideoButtonBg"), c.videoButton);
    EXPECT_EQ(Shown("ReviveCurrencyButtonBg"), c.currencyButton);
    if (c.currencyButton) {
        EXPECT_EQ(TextOf("ReviveCurrencyButton/Label"), "50");
    }
    if (c.clock) {
        // The text shows whole seconds plus one, so a time of 10 s starts at 11.
        EXPECT_EQ(TextOf("ReviveTimerText"), "11");
    }
}

// The countdown appears only when videos are the sole offer. With both offers and 49 coins the
// currency button is hidden, but the clock stays off, so the clock follows the parameters and not
// the balance. Exactly 50 coins are enough for the price of 50.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReviveLooks,
    testing::Values(ReviveCase{"VideosOnlyCountDown", true, false, 100, true, true, false},
                    ReviveCase{"BothOffers", true, true, 100, false, true, true},
                    ReviveCase{"BothOffersTooFewCoins", true, true, 49, false, true, false},
                    ReviveCase{"CurrencyOnly", false, true, 50, false, false, true}),
    [](const testing::TestParamInfo<ReviveCase>& param) { return std::string(param.param.name); });

class Revive : public Popups {
  protected:
    void SetUp() override {
        // Videos only, so the popup counts down, in this case from 5 s.
        Param("revive_popup_params.json", R"({"useRewardedVideos": true, "rewardedVideoId": "revive",
            "useCurrency": false, "currencyId": "currency_coin", "currencyAmount": 50, "timerInSeconds": 5})");
        Scenes(true);
        Start();
        actions->revivePopupPrefab = scenes::RevivePopup();
        actions->levelFailedPopupPrefab = scenes::LevelFailedPopup();
        actions->SetSelectedLevel(4);
        // Goes through the level actions and not straight to the popup, so the tests also see what
        // follows a false answer: the reported failure and the failed popup.
        actions->Revive([this](bool revived) { answers.push_back(revived); }, 30, 0, &layer, "Default", 3);
        // The text and tap helpers work on this member, so it has to point to the popup that was
        // just opened.
        popup = layer.child(0);
    }
    bool FailedPopupOpen() const { return layer.Find("LevelFailedPopup") != nullptr; }
    // Keeps each answer, so a second one would be noticed even if it had the same value.
    std::vector<bool> answers;
};

TEST_F(Revive, ATimeOutAnswersFalseOnceAndTheLevelFails) {
    Seconds(4.9);
    EXPECT_TRUE(answers.empty());
    // About 0.1 s is left, which is 0 whole seconds plus one.
    EXPECT_EQ(TextOf("ReviveTimerText"), "1");
    // Passes the 5 s mark; the second that follows lets the popup close.
    Seconds(0.2);
    Seconds(1);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(fails, std::vector<int32_t>{4});
    EXPECT_TRUE(FailedPopupOpen()) << "the failed popup opens under the same parent";
    // Waits twice the whole countdown again to show that it doesn't answer a second time.
    Seconds(10);
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(Revive, AVideoOfItsPlacementRevivesAndStopsTheCount) {
    auto& m = Manager<RevivePopupManager>();
    Seconds(0.6);
    // A reward from another placement must not revive the player.
    Earn("other");
    EXPECT_TRUE(answers.empty());
    TapOn("ReviveVideoButton");
    // Enough frames for the video to end and pay, but too few for the popup to finish closing.
    Frames(2);
    EXPECT_FALSE(m.counting) << "stopped at once, while the popup closes";
    Seconds(1);
    EXPECT_EQ(answers, std::vector<bool>{true});
    Seconds(10);
    EXPECT_EQ(answers, std::vector<bool>{true}) << "the countdown cannot answer again";
    EXPECT_TRUE(fails.empty());
    EXPECT_FALSE(FailedPopupOpen());
}

// On a phone a full-screen video pauses the game; here the game runs on, so the countdown
// waits for the video rather than giving up while the player watches it.
TEST_F(Revive, TheCountdownWaitsWhileAVideoIsOnScreen) {
    auto& m = Manager<RevivePopupManager>();
    Seconds(0.6);
    // Called directly and without running frames, so the video is still on screen for the check
    // below.
    m.VideoButtonPressed();
    ASSERT_TRUE(videos->Showing());
    // Less than one fixed step is left, so a countdown that kept running would answer false before
    // the video's reward.
    m.timer = 0.01f;
    rt.Step(0.05f);  // two fixed steps, then the video ends with its reward
    Seconds(1);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_TRUE(fails.empty());
}

TEST_F(Revive, CloseAnswersFalse) {
    Seconds(0.6);
    TapOn("ReviveCloseButton");
    // A repeated tap while the popup closes must not add a second answer.
    TapOn("ReviveCloseButton");
    Seconds(1);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(FailedPopupOpen());
}

TEST_F(Popups, ReviveForCurrencyPaysAndAnswersTrue) {
    Param("revive_popup_params.json", R"({"useRewardedVideos": true, "rewardedVideoId": "revive",
        "useCurrency": true, "currencyId": "currency_coin", "currencyAmount": 50, "timerInSeconds": 5})");
    Start();
    std::vector<bool> answers;
    // The popup is opened without the level actions here, so the answer goes to this handler
    // alone.
    Open(scenes::RevivePopup()).GetComponent<RevivePopupManager>()->SetReviveAction([&](bool revived) {
        answers.push_back(revived);
    });
    // Four times the 5 s in the parameters, so a running countdown would long have answered.
    Seconds(20);
    EXPECT_TRUE(answers.empty()) << "with a currency offer there is no countdown";
    TapOn("ReviveCurrencyButton");
    Seconds(1);
    EXPECT_EQ(answers, std::vector<bool>{true});
    // Half of the initial 100 coins paid the price of 50.
    EXPECT_EQ(Coins(), 50);
}

TEST_F(Popups, TheCurrencyOnlyReviveAnswersBeforeItCloses) {
    Param("revive_popup_params.json", R"({"useRewardedVideos": false, "rewardedVideoId": "revive",
        "useCurrency": true, "currencyId": "currency_coin", "currencyAmount": 150, "timerInSeconds": 5})");
    Start();
    std::vector<bool> answers;
    // This variant has its own manager type, whose answer doesn't wait for the closing animation.
    Open(scenes::RevivePopupCurrency())
        .GetComponent<Vantor::Level::RevivePopupCurrencyManager>()
        ->SetReviveAction([&](bool revived) { answers.push_back(revived); });
    EXPECT_FALSE(Shown("RevivePayButtonBg")) << "100 coins do not pay 150";
    Seconds(0.6);
    // Raises the reward event for the configured placement. The popup reacts to it even though the
    // parameters switch the video offer off.
    Earn("revive");
    EXPECT_EQ(answers, std::vector<bool>{true}) << "answered at once";
    EXPECT_FALSE(Gone());
    // Arrives while the popup is still closing and must be ignored.
    Earn("revive");
    Seconds(1);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_TRUE(Gone());
}

// ---- Quit level ----

class QuitLevel : public Popups {
  protected:
    QuitLevelPopupManager& OpenWithSwitches(bool switches, bool useLives = true) {
        // Written before the popup is opened, because it decides between the plain message and the
        // audio switches.
        Param("quit_level_popup_params.json",
              std::string(R"({"useSoundAndSfxButtons": )") + (switches ? "true" : "false") + "}");
        Start(useLives);
        Open(scenes::QuitLevelPopup());
        auto& m = Manager<QuitLevelPopupManager>();
        // The callback gets true for leaving the level and false for staying.
        m.Init([this](bool leave) { answers.push_back(leave); });
        return m;
    }
    std::vector<bool> answers;
};

TEST_F(QuitLevel, WithoutSwitchesOnlyTheMessageShowsAndCloseAnswersFalseOnce) {
    OpenWithSwitches(false);
    EXPECT_TRUE(Shown("QuitLevelMessage/Text"));
    EXPECT_FALSE(Shown("MusicSfxButtonsPanel"));
    // The heart shows what leaving costs, so it appears while lives are in use.
    EXPECT_TRUE(Shown("ExitHeart"));
    Seconds(0.6);
    TapOn("QuitLevelCloseButton");
    // Both buttons mean staying, and only the first one tapped may answer.
    TapOn("QuitLevelContinueButton");
    Seconds(1);
    EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(QuitLevel, TheSwitchesChangeTheAudioSettingsAndShowThem) {
    auto& m = OpenWithSwitches(true);
    EXPECT_FALSE(Shown("QuitLevelMessage/Text"));
    ASSERT_TRUE(Shown("MusicSfxButtonsPanel"));
    // Looks the image up anew on each call, because a tap replaces its sprite.
    auto sprite = [this](const char* path) { return Part(path).GetComponent<engine::ui::Image>()->sprite; };
    EXPECT_EQ(TextOf("QuitLevelMusicButton/Label"), "Music: on");
    EXPECT_EQ(sprite("QuitLevelMusicButton"), m.activeButtonSprite);
    Seconds(0.6);
    TapOn("QuitLevelMusicButton");
    EXPECT_FALSE(audio->MusicEnabled());
    // The two switches are independent: turning off the music leaves the sound effects on.
    EXPECT_TRUE(audio->SfxEnabled());
    EXPECT_EQ(TextOf("QuitLevelMusicButton/Label"), "Music: off");
    EXPECT_EQ(sprite("QuitLevelMusicButton"), m.inactiveButtonSprite);
    EXPECT_EQ(sprite("QuitLevelMusicButton/Icon"), m.musicOffIconSprite);
    // The setting is written to the store at the tap, not when the popup closes.
    EXPECT_NE(store.GetString("key_audio_data").find("\"MusicEnabled\":false"), std::string::npos);
    TapOn("QuitLevelSfxButton");
    EXPECT_EQ(TextOf("QuitLevelSfxButton/Label"), "Sound: off");
    audio->SetSfxEnabled(true);  // changed elsewhere: the popup follows
    EXPECT_EQ(TextOf("QuitLevelSfxButton/Label"), "Sound: on");
    EXPECT_TRUE(answers.empty()) << "the switches do not answer";
}

TEST_F(QuitLevel, ExitAnswersTrueAndWithoutLivesTheCostIsHidden) {
    // Switches on, lives off: the second argument is what removes the heart and its text.
    OpenWithSwitches(true, false);
    EXPECT_FALSE(Shown("ExitHeart"));
    EXPECT_FALSE(Shown("ExitLife/Text"));
    Seconds(0.6);
    TapOn("QuitLevelExitButton");
    EXPECT_TRUE(answers.empty()) << "it answers once closed";
    Seconds(1);
    EXPECT_EQ(answers, std::vector<bool>{true});
}

struct PauseCase {
    const char* name;
    const char* button;
    // Whether the map scene exists to return to.
    bool withMap;
    // The scene expected to be active once the popup has closed.
    const char* scene;
};

class Pause : public Popups, public testing::WithParamInterface<PauseCase> {};

TEST_P(Pause, LeavingGoesToTheMapAndGoingOnStays) {
    const PauseCase& c = GetParam();
    Scenes(c.withMap);
    Start();
    // Starting in GameScreen makes staying visible: an active scene that hasn't changed means the
    // level goes on.
    rt.LoadScene("GameScreen");
    Frames(1);
    actions->pausePopupPrefab = scenes::QuitLevelPopup();
    std::vector<bool> answers;
    actions->Pause([&](bool leave) { answers.push_back(leave); }, 0, 0, &layer, "Default", 4);
    popup = layer.child(0);
    Seconds(0.6);
    TapOn(c.button);
    Seconds(1);
    // Only the number of answers is checked, since their value differs between the cases; the
    // scene shows which way it went.
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(rt.activeScene().name(), c.scene);
    EXPECT_TRUE(fails.empty()) << "leaving is not a failure; the life was spent at the start";
}

// Leaving is tried with and without a map scene. The last case has a map but continues, so the map
// alone must not cause a change of scene.
INSTANTIATE_TEST_SUITE_P(
    Cases, Pause,
    testing::Values(PauseCase{"ExitToTheMap", "QuitLevelExitButton", true, "MenuScreen"},
                    PauseCase{"ExitWithoutAMap", "QuitLevelExitButton", false, "LoadedScreen"},
                    PauseCase{"Continue", "QuitLevelContinueButton", true, "GameScreen"}),
    [](const testing::TestParamInfo<PauseCase>& param) { return std::string(param.param.name); });

// ---- Objectives ----

TEST_F(Popups, TheObjectivesPopupClosesItselfAfterTwoSecondsThenCallsBack) {
    // This broken record belongs to the popup itself. It should give one warning and default
    // values, and the popup should still open.
    Asset("Vantor/objectives_popup_param.json", "not json");
    Param("level_objectives_params.json", R"({"hasObjectives": true, "objectives": [
        {"objectiveId": "apples", "texturePath": "Objects/apple"}]})");
    // The level names its objective by the id "apples", the same id as in the parameters above,
    // which supply the picture. The level file holds the amount.
    Asset("Vantor/Levels/level_3.json", levels_test::LevelFile("", R"([{"id": "apples", "value": "4"}])"));
    Start();
    actions->objectivesPopupPrefab = scenes::ObjectivesPopup();
    actions->SetSelectedLevel(3);
    int closed = 0;
    actions->showObjectivesPopup([&] { ++closed; }, &layer, "Default", 5);
    popup = layer.child(0);
    EXPECT_EQ(WarningsContaining("objectives_popup_param.json"), 1u);
    EXPECT_FALSE(Manager<Vantor::Level::ObjectivesPopupManager>().paramFile.showSingleObjectiveWithText);
    EXPECT_EQ(TextOf("Panel/Title"), "Objectives");
    // One objective in the level gives one entry in the list.
    ASSERT_EQ(Part("ObjectivesList").childCount(), 1u);
    EXPECT_FALSE(Shown("NoObjectives"));
    // Just under the two seconds, so the callback must not have run yet.
    Seconds(1.9);
    EXPECT_EQ(closed, 0);
    // The first 0.2 s pass the two-second mark at 2.1 s, and the other 0.6 s let the popup close,
    // since the callback comes only after that.
    Seconds(0.2 + 0.6);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(Gone());
}

}  // namespace
