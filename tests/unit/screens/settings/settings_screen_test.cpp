/*
 * Builds the settings panel over real modules with fake services and works it by taps, then checks
 * icons, stored data, analytics events and opened pages. The fixture's constructor writes default
 * parameter files, which a test can overwrite until Open starts the modules and builds the panel.
 * The modules live on their own element and outlast a panel, so a test that opens a second one
 * must not start them again. Elements are found by name across the whole runtime, which is why an
 * old panel has to be destroyed first.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "framework/firebase/firebase_core_manager.h"
#include "framework/module_fixture.h"
#include "platform/input/input.h"
#include "platform/services/analytics_services.h"
#include "platform/services/browser.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "presentation/analytics/firebase_analytics_manager.h"
#include "presentation/language/language_action_manager.h"
#include "presentation/language/language_manager.h"
#include "presentation/music/music_actions_connector.h"
#include "presentation/music/music_sfx_action_manager.h"
#include "presentation/music/music_sfx_manager.h"
#include "scenes/settings_panel.h"
#include "screens/rate_us/rate_us_manager.h"
#include "screens/settings/settings_screen_manager.h"

namespace {

using Vantor::SettingsScreenManager;
using Vantor::Language::Language;
namespace ui = engine::ui;

// The choice is the position of the last match plus one, wrapped at the end. In the list of three
// French is at 2, and 3 wraps to 0, English. A language that is not listed behaves like position
// -1 and gives the first entry. An empty list has no entry to wrap to and gives no value.
TEST(SettingsLanguageButton, SelectsTheLanguageAfterTheCurrentOne) {
    using L = Language;
    struct Case {
        const char* name;
        std::vector<L> available;
        L current;
        std::optional<L> next;
    };
    const Case cases[] = {
        {"the next one", {L::English, L::Spanish, L::French}, L::Spanish, L::French},
        {"past the end wraps to the first", {L::English, L::Spanish, L::French}, L::French, L::English},
        {"not in the list: the first", {L::English, L::Spanish, L::French}, L::German, L::English},
        {"listed twice: after the last match",
         {L::Spanish, L::English, L::Spanish, L::Italian},
         L::Spanish,
         L::Italian},
        {"alone: itself", {L::German}, L::German, L::German},
        {"an empty list: nothing", {}, L::English, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SettingsScreenManager::NextLanguage(c.available, c.current), c.next);
    }
}

// Asks for every optional button. Restore purchases needs a callback as well, so this file alone
// does not bring it up.
constexpr const char* kAllButtons = R"({"musicButton": true, "soundButton": true, "languageButton": true,
    "rateUsButton": true, "termsOfUseButton": true, "privacyPolicyButton": true, "restorePurchasesButton": true})";

// The settings panel on a 1080 x 1920 screen with the modules it talks to.
class SettingsPanel : public framework_test::ModuleTest {
  protected:
    // Language numbers 0, 1 and 2 are English, Spanish and French, the same order as the columns
    // of the CSV file. The environment is "development", which adds the debug button to the panel
    // by default.
    SettingsPanel() {
        rt.AddSubsystem<engine::TweenSystem>(rt);
        ui::CanvasSystem::Of(rt).SetScreen(1080, 1920);
        Asset("Vantor/settings_screen_params.json", kAllButtons);
        Asset("Firebase/environment.json", "development");
        Asset("Vantor/app_links.json", R"({"privacyPolicyUrl": "https://example.org/privacy",
            "termsOfUseUrl": "https://example.org/terms", "storeAppPageUrl": "https://store.example/app?id=",
            "packageIdentifier": "org.example.words"})");
        Asset("Vantor/rate_us_params.json",
              R"({"requiredLevel": 1, "rateIntervalType": 1, "rateInterval": 1})");
        Asset("Vantor/languages_params.json", R"({"defaultLanguage": 0, "languagesVersionCode": 0,
            "availableLanguages": [0, 1, 2], "translationFiles": ["settings_screen"]})");
        Asset("Vantor/Languages/settings_screen.csv", R"("code","English","Spanish","French"
"settingsscreen.languagename","English","Español","Français"
)");
        browser = &rt.Provide(std::make_unique<engine::LocalBrowser>(false));
        rt.Alias<engine::Browser>(*browser);
    }

    void StartModules() {
        Services();
        analytics = &rt.Provide(std::make_unique<engine::LocalAnalytics>());
        rt.Alias<engine::AnalyticsService>(*analytics);
        engine::Element& modules = rt.CreateElement("Modules");
        modules.AddComponent<Vantor::Firebase::FirebaseCoreManager>();
        modules.AddComponent<Vantor::Firebase::FirebaseAnalyticsManager>();
        // The Firebase modules come first and get their answer before the others are initialised.
        Frames(3);  // the cloud dependency check answers
        std::vector<Vantor::VantorModule*> started = {
            &modules.AddChild("Music").AddComponent<Vantor::Audio::MusicSfxManager>(),
            &modules.AddChild("MusicActions").AddComponent<Vantor::Audio::MusicSfxActionManager>(),
            &modules.AddChild("Languages").AddComponent<Vantor::Language::LanguageManager>(),
            &modules.AddChild("LanguageActions").AddComponent<Vantor::Language::LanguageActionManager>(),
            &modules.AddChild("RateUs").AddComponent<Vantor::RateUs::RateUsManager>(),
            &modules.AddChild("RateUsActions").AddComponent<Vantor::RateUs::RateUsActionManager>(),
        };
        modules.AddChild("MusicConnector").AddComponent<Vantor::Audio::MusicActionsConnector>();
        // Init runs only after all modules and the connector have been added, so none of them
        // starts while a partner is still absent. The list order matters too: each manager comes
        // before the action manager that works on it.
        for (auto* module : started) module->Init();
    }

    // Builds the panel and runs it past its first frame and its slide-in.
    void Open(bool withModules = true, std::function<void()> restore = {}) {
        // Pass false for a second panel in the same test, as the modules from the first Open are
        // still there and would otherwise be created twice.
        if (withModules) StartModules();
        canvas = &rt.CreateElement("Canvas");
        canvas->rect().Stretch();
        canvas->AddComponent<ui::Canvas>();
        panel = &canvas->AddChild("SettingsPanel");
        panel->rect().Stretch();
        scenes::BuildSettingsPanel(rt, *panel);
        manager = panel->GetComponent<SettingsScreenManager>();
        ASSERT_NE(manager, nullptr);
        // Has to be set before the first frame runs, because the presence of this callback decides
        // whether the restore button is shown.
        manager->restorePurchases = std::move(restore);
        Frames(30);
    }

    void Tap(const char* name) {
        engine::Element* button = rt.Find(name);
        ASSERT_NE(button, nullptr) << name;
        auto point = ui::ScreenPointOf(*button);
        ASSERT_TRUE(point) << name;
        rt.Get<engine::Input>().InjectTap(*point);
        Frames(2);
    }
    // False for an absent element as well as for one that is switched off itself or through a
    // parent.
    bool Shown(const char* name) {
        engine::Element* e = rt.Find(name);
        return e && e->activeInHierarchy();
    }
    // Larger values are higher up, so the difference between a row and the one below it is
    // positive.
    float Top(const char* name) { return rt.Find(name)->rect().anchoredPosition.y; }
    // Relies on the icon being the first child of its button.
    engine::SpritePtr Icon(const char* button) {
        return rt.Find(button)->child(0)->GetComponent<ui::Image>()->sprite;
    }
    std::vector<std::string> Events() const {
        std::vector<std::string> names;
        for (const auto& e : analytics->Events()) names.push_back(e.name);
        return names;
    }
    ui::ScrollRect& List() { return *manager->scroll; }

    engine::LocalBrowser* browser = nullptr;
    engine::LocalAnalytics* analytics = nullptr;
    engine::Element* canvas = nullptr;
    engine::Element* panel = nullptr;
    SettingsScreenManager* manager = nullptr;
};

TEST_F(SettingsPanel, TheParameterFileChoosesTheButtonsAndTheListClosesUp) {
    Asset("Vantor/settings_screen_params.json", R"({"musicButton": true, "soundButton": false,
        "languageButton": true, "rateUsButton": false, "termsOfUseButton": true, "privacyPolicyButton": true,
        "restorePurchasesButton": false})");
    Open();
    for (const char* shown : {"MusicButton", "LanguageButton", "TermsOfUseButton", "PrivacyPolicyButton"})
        EXPECT_TRUE(Shown(shown)) << shown;
    for (const char* hidden : {"SoundButton", "RateUsButton", "RestorePurchasesButton"})
        EXPECT_FALSE(Shown(hidden)) << hidden;
    // The language row takes the sound row's place, the terms row the rate row's.
    const float step = Top("MusicButton") - Top("LanguageButton");
    EXPECT_GT(step, 0);
    EXPECT_FLOAT_EQ(Top("LanguageButton") - Top("TermsOfUseButton"), step);
    // The fifth row is the debug button, which the default "development" environment adds to the
    // four chosen here.
    EXPECT_FALSE(List().enabled());  // five rows fit: nothing to scroll
}

TEST_F(SettingsPanel, RestoringPurchasesNeedsSomethingToRestoreFrom) {
    Open(true);
    EXPECT_FALSE(Shown("RestorePurchasesButton"));  // asked for, but there is no shop
    // Without this the lookup by name could still find the first panel's hidden button. The extra
    // frame completes the destruction.
    panel->Destroy();
    Frames(1);

    int restored = 0;
    Open(false, [&restored] { ++restored; });
    ASSERT_TRUE(Shown("RestorePurchasesButton"));
    // The seven optional rows plus the debug row make eight, and only now does the list scroll.
    EXPECT_TRUE(List().enabled());  // eight rows do not fit
    Tap("RestorePurchasesButton");
    EXPECT_EQ(restored, 1);
}

TEST_F(SettingsPanel, TheDebugButtonIsForDevelopmentBuildsOnly) {
    struct Case {
        std::optional<std::string> environment;
        bool shown;
    };
    // The file's text must match exactly: a capital letter or a trailing line break already counts
    // as another environment, and so does a missing file.
    const Case cases[] = {{"development", true},
                          {"production", false},
                          {"Development", false},
                          {"development\n", false},
                          {std::nullopt, false}};
    // Only the first pass starts the modules; the later ones reuse them and rebuild just the
    // canvas and panel.
    bool modules = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment.value_or("no file"));
        if (c.environment)
            Asset("Firebase/environment.json", *c.environment);
        else
            std::filesystem::remove(folders.StreamingAssets() / "Firebase/environment.json");
        // Clears earlier messages, so the warning counted below belongs to this pass. A missing
        // file must be reported exactly once, an existing one not at all, whatever its text.
        rt.log().ClearCaptured();
        Open(modules);
        modules = false;
        EXPECT_EQ(Shown("DebugScreenButton"), c.shown);
        EXPECT_EQ(CountLogged("Firebase/environment.json", engine::LogLevel::Warning),
                  c.environment ? 0u : 1u);
        // Takes the whole panel away, so the next pass cannot find this one's debug button.
        canvas->Destroy();
        Frames(1);
    }
}

TEST_F(SettingsPanel, MusicPressedTwiceIsBackOnAfterStoringAndReportingEachChange) {
    Open();
    // Starting the modules may already have saved, so only the difference is compared: two
    // presses, two saves.
    const int saves = store.SaveCount();
    Tap("MusicButton");
    EXPECT_FALSE(Vantor::Audio::MusicSfxActionManager::instance->MusicEnabled());
    EXPECT_EQ(Icon("MusicButton"), manager->musicOffSprite);
    // The two switches are independent: turning the music off must leave the sound icon as it was.
    EXPECT_EQ(Icon("SoundButton"), manager->soundOnSprite);
    Tap("MusicButton");
    EXPECT_TRUE(Vantor::Audio::MusicSfxActionManager::instance->MusicEnabled());
    EXPECT_EQ(Icon("MusicButton"), manager->musicOnSprite);
    EXPECT_EQ(store.SaveCount() - saves, 2);
    EXPECT_NE(store.GetString("key_audio_data").find("\"MusicEnabled\":true"), std::string::npos);

    Tap("SoundButton");
    EXPECT_EQ(Icon("SoundButton"), manager->soundOffSprite);
    // Compares the full list, so an event sent by opening the panel or sent twice for one press
    // would fail as well.
    EXPECT_EQ(Events(), (std::vector<std::string>{"music_off", "music_on", "sound_off"}));
}

TEST_F(SettingsPanel, PagesOpenInTheBrowserAndAreReported) {
    Open();
    Tap("RateUsButton");
    Tap("TermsOfUseButton");
    Tap("PrivacyPolicyButton");
    // Order counts here: each tap opens exactly one page, and the rating button leads to the store
    // page joined with the package identifier.
    EXPECT_EQ(browser->opened(),
              (std::vector<std::string>{"https://store.example/app?id=org.example.words",
                                        "https://example.org/terms", "https://example.org/privacy"}));
    // The settings button does more than open the page: it also records the rating.
    EXPECT_TRUE(Vantor::RateUs::RateUsActionManager::instance->IsAppRated());
    EXPECT_EQ(Events(), (std::vector<std::string>{"rate_us_settings", "terms_of_use_settings",
                                                  "privacy_policy_settings"}));
}

TEST_F(SettingsPanel, TheLanguageButtonCyclesThroughTheOfferedLanguages) {
    // Stored before Open, so that the language modules start with it. French is the last of the
    // three offered, so the first tap wraps to English and the second moves on to Spanish.
    store.SetInt("key_language_curr_language", 2);  // French
    Open();
    // Looks the label up on each call, so it reads the text as it is after the latest tap.
    auto name = [this] { return rt.Find("LanguageName")->GetComponent<ui::Text>()->text(); };
    EXPECT_EQ(name(), "Français");
    Tap("LanguageButton");
    EXPECT_EQ(Vantor::Language::LanguageActionManager::instance->GetLanguage(), Language::English);
    EXPECT_EQ(name(), "English");
    Tap("LanguageButton");
    EXPECT_EQ(name(), "Español");
    // Unlike the music, sound and page buttons, a language change sends no analytics event.
    EXPECT_TRUE(Events().empty());
}

TEST_F(SettingsPanel, EachVisitScrollsToTheTopAndSlidesTheListIn) {
    // The restore callback brings the list to eight rows, enough for it to scroll; with fewer
    // there would be no position to reset.
    Open(true, [] {});
    engine::Element& list = manager->scroll->element();
    EXPECT_FLOAT_EQ(list.rect().anchoredPosition.x, 0);
    // 0 is the bottom of the list and 1 the top.
    List().SetVerticalNormalizedPosition(0);  // scrolled to the bottom, then away

    panel->SetActive(false);
    // Reactivating the panel counts as a new visit. The start pose, one screen width to the left
    // and scrolled to the top, must be set within this call, since no frame runs before the
    // checks.
    panel->SetActive(true);
    EXPECT_FLOAT_EQ(list.rect().anchoredPosition.x, -1080);
    EXPECT_FLOAT_EQ(List().verticalNormalizedPosition(), 1);
    Frames(6);  // 0.1 s: on its way (past its place, as it springs back)
    EXPECT_GT(list.rect().anchoredPosition.x, -1080);
    EXPECT_NE(list.rect().anchoredPosition.x, 0);
    // 6 + 12 = 18 frames, 0.3 s in all, after which the list rests exactly at 0.
    Frames(12);
    EXPECT_FLOAT_EQ(list.rect().anchoredPosition.x, 0);
}

TEST_F(SettingsPanel, TheListKeepsClearOfANotchAndAHomeBar) {
    // 1080 x 2340 with 120 pixels of notch and 60 of home bar.
    ui::CanvasSystem::Of(rt).SetScreen(1080, 2340);
    // The area starts 60 above the bottom and ends at 60 + 2160 = 2220, which leaves 2340 - 2220 =
    // 120 at the top. It is set before Open, so the panel is laid out with it from the start.
    ui::CanvasSystem::Of(rt).SetSafeArea({0, 60, 1080, 2160});
    Open();
    const engine::Rect view = List().ViewRect();
    const engine::Rect page = ui::CanvasSystem::Of(rt).PlacementOf(*panel)->rect;
    // The bottom edge rises by 60 x 0.5, the top comes down by 120 x 0.25.
    EXPECT_FLOAT_EQ(view.y - page.y, scenes::kSettingsPanelBottomMargin + 30);
    // 250 is the top margin of a screen without a notch; the gap is measured down from the page's
    // upper edge, y + height.
    EXPECT_FLOAT_EQ(page.y + page.height - (view.y + view.height), 250 + 30);
}

}  // namespace
