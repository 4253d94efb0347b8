/*
 * Runs the rating logic against a fake store, browser and device clock, and then through the real
 * popup. Start writes the parameter and link files, provides the browser and initialises the data
 * module before the action module; a test chooses the interval rule by the JSON it passes. Level
 * and rating record live in the key-value store, so a test can set them up or read them back
 * directly.
 */
#include <gtest/gtest.h>

#include "framework/module_fixture.h"
#include "platform/services/browser.h"
#include "screens/rate_us/rate_us_manager.h"

namespace {

using namespace Vantor::RateUs;

class RateUs : public framework_test::ModuleTest {
protected:
    void Start(const char* params) {
        Asset("Vantor/rate_us_params.json", params);
        browser = &rt.Provide(std::make_unique<engine::LocalBrowser>(false));
        // The alias makes the same object available under its interface, while the test keeps the
        // concrete type to read opened().
        rt.Alias<engine::Browser>(*browser);
        Asset("Vantor/app_links.json", R"({"storeAppPageUrl": "https://store.example/details?id=", "packageIdentifier": "com.example.game"})");
        data = &AddModule<RateUsManager>("RateUsManager");
        actions = &AddModule<RateUsActionManager>("RateUsActionManager");
        // Files and services must be in place by now, since Init starts the modules on them; the
        // data module goes first.
        data->Init();
        actions->Init();
    }
    void ReachLevel(int level) { store.SetInt("key_curr_level", level); }

    engine::LocalBrowser* browser = nullptr;
    RateUsManager* data = nullptr;
    RateUsActionManager* actions = nullptr;
};

TEST_F(RateUs, ByLevelWaitsForTheRequiredLevelThenTheInterval) {
    Start(R"({"requiredLevel": 5, "rateIntervalType": 1, "rateInterval": 10})");
    struct Step {
        int level;
        bool available;
    };
    ReachLevel(4);
    EXPECT_FALSE(actions->IsAppRateAvailable());
    ReachLevel(5);
    ASSERT_TRUE(actions->IsAppRateAvailable());
    actions->RequestRatePopup();
    EXPECT_EQ(data->RateUs.LastLevelAsked, 5);
    // The last request was at level 5 and the interval is 10, so level 14 is one short and 5 + 10
    // = 15 is the first level to ask again.
    for (const Step& s : {Step{6, false}, Step{14, false}, Step{15, true}}) {
        ReachLevel(s.level);
        EXPECT_EQ(actions->IsAppRateAvailable(), s.available) << "level " << s.level;
    }
    EXPECT_NE(store.GetString("key_rate_us_data"), "");
}

TEST_F(RateUs, ByTimeIsDueExactlyAfterTheInterval) {
    Start(R"({"requiredLevel": 1, "rateIntervalType": 0, "rateInterval": 24})");
    ReachLevel(3);
    actions->RequestRatePopup();
    // 24 hours x 3600 s x 10,000,000 steps of 100 ns make 864'000'000'000. One step short is not
    // yet due; the single step after it is.
    rt.deviceClock().Move(864'000'000'000 - 1);
    EXPECT_FALSE(actions->IsAppRateAvailable());
    rt.deviceClock().Move(1);
    EXPECT_TRUE(actions->IsAppRateAvailable());
}

TEST_F(RateUs, RatingOpensTheStorePageAndIsRemembered) {
    Start(R"({"requiredLevel": 1, "rateIntervalType": 1, "rateInterval": 1})");
    actions->RateApp();
    EXPECT_TRUE(actions->IsAppRated());
    // The page address and the package identifier are joined as they stand, with nothing added
    // between them.
    EXPECT_EQ(browser->opened(), (std::vector<std::string>{"https://store.example/details?id=com.example.game"}));
    // The next run reads it back.
    data->Init();
    EXPECT_TRUE(data->RateUs.AppRated);
}

TEST_F(RateUs, ABrokenStoredRecordStartsOver) {
    // Stored before Start, so that the data module's Init meets the unreadable record. It must
    // fall back to defaults and still log its success.
    store.SetString("key_rate_us_data", "{not json");
    Start(R"({"requiredLevel": 1, "rateIntervalType": 1, "rateInterval": 1})");
    EXPECT_FALSE(data->RateUs.AppRated);
    EXPECT_TRUE(rt.log().Contains("Rate Us Manager iniciado con éxito"));
}

}  // namespace

#include "platform/input/input.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "scenes/rate_us_popup.h"
#include "screens/popups/popup_template.h"

namespace {

TEST_F(RateUs, ThePopupsRateButtonRatesAndCloses) {
    Start(R"({"requiredLevel": 1, "rateIntervalType": 1, "rateInterval": 1})");
    rt.AddSubsystem<engine::TweenSystem>(rt);
    engine::ui::CanvasSystem::Of(rt).SetScreen(1080, 1920);
    engine::Element& layer = rt.CreateElement("Popups");
    layer.rect().Stretch();
    layer.AddComponent<engine::ui::Canvas>();
    OpenPopup(scenes::RateUsPopup(), layer);
    Frames(60);  // slid in
    // An ASSERT inside the lambda only leaves the lambda; the test goes on and fails at the later
    // checks.
    auto tap = [&](const char* name) {
        engine::Element* button = rt.Find(name);
        ASSERT_NE(button, nullptr) << name;
        auto point = engine::ui::ScreenPointOf(*button);
        ASSERT_TRUE(point);
        rt.Get<engine::Input>().InjectTap(*point);
        Frames(2);
    };
    tap("RateButton");
    tap("RateButton");  // while it slides out: no second answer
    EXPECT_TRUE(actions->IsAppRated());
    EXPECT_EQ(browser->opened().size(), 1u);
    // 40 frames are about 0.67 s, enough for the popup to slide out and be destroyed.
    Frames(40);
    EXPECT_EQ(rt.Find("RateUsPopup"), nullptr);
}

}  // namespace
