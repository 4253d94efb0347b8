/*
 * Gives popup tests a running game without a real device: the constructor builds a canvas and
 * writes default parameter files, and Start brings up the modules in dependency order. Open then
 * puts a popup on the layer and remembers it, and the lookup helpers read from that most recent
 * popup. Time moves only when a test runs frames, through Seconds, TapOn or the base fixture.
 * Level starts and failures are collected from events, so tests can check what a popup triggered
 * and how often.
 */
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "economy/lives/level_lives_actions_connector.h"
#include "economy/lives/lives_action_manager.h"
#include "economy/lives/lives_manager.h"
#include "levels/levels_fixture.h"
#include "monetization/rewarded_videos/rewarded_videos_action_manager.h"
#include "platform/input/input.h"
#include "platform/tween/tween.h"
#include "platform/ui/build.h"
#include "platform/ui/canvas.h"
#include "presentation/language/language_action_manager.h"
#include "presentation/language/language_manager.h"
#include "presentation/music/music_sfx_action_manager.h"
#include "presentation/music/music_sfx_manager.h"
#include "screens/popups/popup_template.h"

namespace popups_test {

// Texts of both language files the popups read, in English.
inline constexpr const char* kMainScreenTexts = R"("code","English"
"levelstartpopup.title","Level {0}"
"levelstartpopup.play","Play"
"nomorelivespopup.title","Out of lives"
"quitpopup.exit","Quit"
)";
// Each line is a quoted key and its English text. {0} is filled in by the popup, so level 4 reads
// "Level 4".
inline constexpr const char* kGameScreenTexts = R"("code","English"
"levelfailedpopup.title","Level {0}"
"levelfailedpopup.betterluck","Better luck next time!"
"levelfailedpopup.retrybutton","Retry"
"levelfailedpopup.continuebutton","Continue"
"pausepopup.musicon","Music: on"
"pausepopup.musicoff","Music: off"
"pausepopup.soundon","Sound: on"
"pausepopup.soundoff","Sound: off"
"objectivespopup.title","Objectives"
)";

// Placements: "no_more_lives" pays a life, "revive" and "level_start_powerup" pay nothing,
// "other" pays a coin.
inline constexpr const char* kVideos = R"({"useTestAds": false, "rewardedVideos": [
    {"id": "no_more_lives", "rewards": [{"type": 2, "amount": 1}]},
    {"id": "revive"}, {"id": "level_start_powerup"},
    {"id": "other", "rewards": [{"type": 0, "id": "currency_coin", "amount": 1}]}]})";

// The level modules with lives (5 of 5, 20 minutes, a life taken at each start), videos, audio settings and
// English texts, over a 1080 x 1920 screen with a popup layer that outlives scene changes.
class PopupsTest : public levels_test::LevelsTest {
  protected:
    // Members initialise in the order they are declared, so the tween and canvas systems exist
    // before the layer is built. The layer is a stretched child of the "Screen" canvas, and
    // marking that parent is enough to carry the popups through a scene change.
    PopupsTest()
        : tweens(rt.AddSubsystem<engine::TweenSystem>()),
          ui(engine::ui::CanvasSystem::Of(rt)),
          layer(engine::ui::Build(engine::ui::BuildCanvas(rt, "Screen"), "PopupLayer").Stretch()) {
        ui.SetScreen(1080, 1920);
        // The tests change scenes under their popups.
        layer.parent()->SurviveSceneChanges();
        // The shipped defaults' shape; a test replaces the one it is about.
        Param("level_start_popup_params.json", R"({"showStars": false, "showObjective": false,
            "showTextObjective": false, "showPowerupButton": true, "rewardedVideoId": "level_start_powerup"})");
        Param("no_more_lives_popup_params.json", R"({"useCurrency": true, "currencyId": "currency_coin",
            "currencyAmount": 120, "currencyLivesReward": 5, "rewardedVideoId": "no_more_lives"})");
        Param("revive_popup_params.json", R"({"useRewardedVideos": true, "rewardedVideoId": "revive",
            "useCurrency": true, "currencyId": "currency_coin", "currencyAmount": 50, "timerInSeconds": 10})");
        Param("quit_level_popup_params.json", R"({"useSoundAndSfxButtons": true})");
        Param("objectives_popup_param.json", R"({"showSingleObjectiveWithText": false})");
        Param("game_screen_params.json", R"({"interstitialId": "interstitial_level_end"})");
        Param("level_objectives_params.json", R"({"hasObjectives": false, "objectives": []})");
    }

    // A parameter file of the asset folder, before Start.
    void Param(const std::string& file, const std::string& text) { Asset("Vantor/" + file, text); }

    // Brings the modules up, each after the files it reads are written. The module pointers below
    // stay null until this has run. With useLives false the lives file turns the lives feature off
    // and keeps the same numbers.
    void Start(bool useLives = true) {
        Services();
        // Includes the pictures that the tests' objective lists and level boards refer to by path.
        Pictures({"Icons/coin", "Icons/star_locked", "Icons/star_unlocked", "Objects/apple", "Objects/clock",
                  "Backgrounds/bg_garden", "Characters/char_child"});
        Asset(
            "Vantor/languages_params.json",
            R"({"defaultLanguage": 0, "availableLanguages": [0], "translationFiles": ["main_screen", "game_screen"]})");
        Asset("Vantor/Languages/main_screen.csv", kMainScreenTexts);
        Asset("Vantor/Languages/game_screen.csv", kGameScreenTexts);
        AddModule<Vantor::Language::LanguageManager>("LanguageManager").Init();
        AddModule<Vantor::Language::LanguageActionManager>("LanguageActionManager").Init();
        StartAll();
        Asset("Vantor/lives_params.json", std::string(R"({"useLives": )") + (useLives ? "true" : "false") +
                                              R"(, "initialLives": 5, "maxNormalLives": 5, "maxTotalLives": 8,
                                                  "livesRefreshTimeInMinutes": 20})");
        livesData = &AddModule<Vantor::Lives::LivesManager>("LivesManager");
        livesData->Init();
        lives = &AddModule<Vantor::Lives::LivesActionManager>("LivesActionManager");
        lives->Init();
        AddModule<Vantor::Lives::LevelLivesActionsConnector>("LevelLivesActionsConnector");
        Asset("Vantor/rewarded_videos_params.json", kVideos);
        videos = &AddModule<Vantor::RewardedVideos::RewardedVideosActionManager>("RewardedVideos");
        videos->Init();
        AddModule<Vantor::Audio::MusicSfxManager>("MusicSfxManager").Init();
        audio = &AddModule<Vantor::Audio::MusicSfxActionManager>("MusicSfxActionManager");
        audio->Init();
        // The level events are reached through the class rather than an instance, and the
        // callbacks capture this fixture, so their subscriptions are kept as members alongside the
        // lists they fill.
        started = Vantor::Level::LevelActionsManager::OnLevelStarted.Subscribe(
            [this](int32_t level) { starts.push_back(level); });
        failed = Vantor::Level::LevelActionsManager::OnLevelFailed.Subscribe(
            [this](int32_t level, float, int64_t) { fails.push_back(level); });
        // As in the game, the modules outlive the scenes.
        std::vector<engine::Element*> roots;
        // The roots are copied into a list first, so that marking them does not happen while
        // walking the scene's own container. Only elements present at this point are marked; a
        // root added later has to be marked separately.
        for (const auto& root : rt.activeScene().roots()) roots.push_back(root.get());
        for (engine::Element* root : roots) root->SurviveSceneChanges();
    }

    // Scenes to go to; "MenuScreen" only when the game has its map.
    void Scenes(bool withMap) {
        // The scenes are empty, as tests compare only the active scene's name. Leaving out
        // "MenuScreen" is how a test plays a game without a map.
        for (const char* name : {"GameScreen", "LoadedScreen", "Elsewhere"})
            rt.RegisterScene(name, [](engine::Scene&) {});
        if (withMap) rt.RegisterScene("MenuScreen", [](engine::Scene&) {});
    }

    // Replaces the remembered popup without closing the earlier one, so afterwards Part, Manager
    // and the other lookups see only the new one.
    engine::Element& Open(const engine::Template& popupTemplate) {
        engine::Element& root = OpenPopup(popupTemplate, layer);
        popup = &root;
        return root;
    }
    template <class M>
    M& Manager() const {
        // The manager is looked up on the popup's root element, so M has to be the type that this
        // template puts there.
        return *popup->GetComponent<M>();
    }
    engine::Element& Part(const char* name) const {
        engine::Element* e = popup->Find(name);
        EXPECT_NE(e, nullptr) << name;
        return *e;
    }
    // Takes the ancestors into account: a part inside a hidden panel counts as not shown even if
    // its own flag is on.
    bool Shown(const char* name) const { return Part(name).activeInHierarchy(); }
    // Reads the anchored position whether or not the part is active, which lets layout tests check
    // hidden panels.
    engine::Vec2 Place(const char* name) const { return Part(name).rect().anchoredPosition; }
    // Takes the first text found on the part or beneath it, and gives an empty string when there
    // is none.
    std::string TextOf(const char* name) const {
        auto* text = Part(name).GetComponentInChildren<engine::ui::Text>(true);
        return text ? text->text() : "";
    }
    // Counts 60 frames to a second, so 0.6 gives 36. Rounding keeps a product just under a whole
    // number from losing a frame.
    void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60))); }
    // Taps the screen point where the part lies instead of calling its handler, so the tap goes
    // through the input system. The two frames afterwards let it be handled; a closing animation
    // needs a further Seconds call.
    void TapOn(const char* name) {
        auto point = engine::ui::ScreenPointOf(Part(name));
        ASSERT_TRUE(point) << name;
        rt.Get<engine::Input>().InjectTap(*point);
        Frames(2);
    }
    // Every popup has played its closing and is gone.
    bool Gone() const { return layer.childCount() == 0; }
    // Raises the reward event directly, with no video played. Only the id is filled in, so
    // listeners see a reward for that placement and nothing else about it.
    void Earn(const std::string& placement) {
        Vantor::RewardedVideos::RewardedVideoGO video;
        video.Id = placement;
        Vantor::RewardedVideos::RewardedVideosActionManager::UserEarnedRewardAction.Raise(video);
    }
    // Overwrites the stored lives and saves them, bypassing the action manager. Start must have
    // run first.
    void SetLives(int32_t count, int64_t nextLifeTime) {
        livesData->Lives.Lives = count;
        livesData->Lives.NextLifeTime = nextLifeTime;
        livesData->Save();
    }
    // The lives' clock: the device's, as no server time module runs here.
    int64_t Now() { return rt.deviceClock().LocalNow(); }

    engine::TweenSystem& tweens;
    engine::ui::CanvasSystem& ui;
    engine::Element& layer;
    // Null until the first Open, and not reset when a popup is destroyed, so after that the
    // lookups are valid again only once another popup is opened.
    engine::Element* popup = nullptr;
    Vantor::Lives::LivesManager* livesData = nullptr;
    Vantor::Lives::LivesActionManager* lives = nullptr;
    Vantor::RewardedVideos::RewardedVideosActionManager* videos = nullptr;
    Vantor::Audio::MusicSfxActionManager* audio = nullptr;
    // Level numbers in the order the events arrived, one entry per event, so repeats stay visible.
    std::vector<int32_t> starts, fails;
    engine::Subscription started, failed;
};

}  // namespace popups_test
