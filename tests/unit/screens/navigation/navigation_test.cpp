/*
 * Checks the navigation bar, the currency and lives tabs, and the helpers that fit the interface
 * to the shape of the screen. The fixtures build small element trees by hand, fill in the fields
 * the components read, and then run frames so that the components start on a complete setup.
 * Screen size and parameter assets are set before the component that depends on them is created.
 * Tweens, input and countdowns move on when a test steps the runtime, so the timing checks count
 * simulated time.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "economy/lives/lives_action_manager.h"
#include "economy/lives/lives_manager.h"
#include "economy/lives/next_life_countdown.h"
#include "levels/levels_fixture.h"
#include "platform/input/input.h"
#include "platform/tween/tween.h"
#include "platform/ui/build.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/text.h"
#include "presentation/language/language_action_manager.h"
#include "presentation/language/language_manager.h"
#include "screens/navigation/bottom_hud_manager.h"
#include "screens/navigation/currency_panel_manager.h"
#include "screens/navigation/lives_panel_manager.h"
#include "screens/navigation/stretchable_panel_manager.h"
#include "screens/navigation/vantor_safe_area_helper.h"

namespace {

using engine::Element;
using engine::Vec2;
namespace ui = engine::ui;
namespace N = Vantor::Navigation;
using Vantor::LevelMap::ButtonScreen;

// ---- The navigation bar

// A bar over five panels on a 1080 x 1920 screen, with the buttons the parameters choose.
class NavigationBar : public economy_test::EconomyTest {
  protected:
    NavigationBar() : tweens(rt.AddSubsystem<engine::TweenSystem>()) {
        ui::CanvasSystem::Of(rt).SetScreen(1080, 1920);
    }

    // The lambda keeps its own copy of the name, so the template does not depend on the caller's
    // pointer. Child order matters: Icon is child 0 and Label is child 1, and the language test
    // reaches the label by that index.
    static engine::Template ButtonTemplate(const char* name) {
        return {name, [name = std::string(name)](Element& root) {
                    auto b = ui::Builder(root).Size(200, 180).Image("");
                    // The layout group on the buttons bar places the buttons by these preferred
                    // sizes.
                    auto& layout = b.Add<ui::LayoutElement>().Get<ui::LayoutElement>();
                    layout.preferredWidth = 200;
                    layout.preferredHeight = 180;
                    b.Add<N::BottomHUDButtonManager>();
                    b.Child("Icon").Size(96, 96).Image("");
                    b.Child("Label").Size(180, 40).Text(name, 28);
                }};
    }

    // Takes the inside of a JSON object, without its braces. The parameters are written before the
    // manager is created, and its panels, prefabs and selector are all assigned before the first
    // frame, because the buttons are built from them once frames run.
    void Start(const std::string& screens) {
        Asset("Vantor/levels_screen_params.json", "{" + screens + "}");
        Element& canvas = ui::BuildCanvas(rt, "Canvas");
        auto panels = ui::Build(canvas, "Panels").Stretch();
        for (const char* name : {"Home", "Shop", "Events", "More", "Settings"})
            panel[name] = &panels.Child(name).Stretch().element();
        auto bar = ui::Build(canvas, "Bar").Anchor({0.5f, 0}).Pivot({0.5f, 0}).Size(1080, 200).Image("");
        hud = &bar.Add<N::BottomHUDManager>().Get<N::BottomHUDManager>();
        auto buttons = bar.Child("ButtonsBar").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size(0, 180);
        buttons.Add<ui::HorizontalLayoutGroup>().Get<ui::HorizontalLayoutGroup>().childAlignment =
            ui::TextAnchor::MiddleCenter;
        // The selector starts at 238 units high against 200 for the bar; the home bar test adds to
        // both numbers. Its icon must come before its label, since SelectorLabel reads child 1.
        auto selector = bar.Child("Selector").Anchor({0.5f, 0}).Pivot({0.5f, 0}).Size(216, 238).Image("");
        selector.Child("SelectorIcon").Size(128, 128).Image("");
        selector.Child("SelectorLabel").Size(200, 40).Text("", 30);
        hud->buttonsBar = &buttons.element();
        hud->selectorBar = &selector.element();
        hud->homePanel = panel["Home"];
        hud->shopPanel = panel["Shop"];
        hud->eventsPanel = panel["Events"];
        hud->morePanel = panel["More"];
        hud->settingsPanel = panel["Settings"];
        hud->homeButtonPrefab = ButtonTemplate("HomeButton");
        hud->shopButtonPrefab = ButtonTemplate("ShopButton");
        hud->eventsButtonPrefab = ButtonTemplate("EventsButton");
        hud->moreButtonPrefab = ButtonTemplate("MoreButton");
        hud->settingsButtonPrefab = ButtonTemplate("SettingsButton");
        hud->buttonSeparatorPrefab = {"Separator", [](Element& root) {
                                          ui::Builder(root).Size(8, 120).Image("");
                                          auto& l = root.AddComponent<ui::LayoutElement>();
                                          l.preferredWidth = 8;
                                      }};
        Frames(2);
    }

    // Separator k stands between buttons k and k + 1, so a bar of n buttons has n - 1 of them.
    bool Shown(int separator) const { return hud->separators[size_t(separator)]->activeSelf(); }
    // Press and release land in separate frames, so the bar sees a whole tap. A failed ASSERT
    // leaves only this helper, not the test that called it.
    void PressDown(Element& button) {
        auto point = ui::ScreenPointOf(button);
        ASSERT_TRUE(point);
        auto& input = rt.Get<engine::Input>();
        input.InjectPointerDown(*point);
        Frames(1);
        input.InjectPointerUp(*point);
        Frames(1);
    }
    std::string SelectorLabel() const { return hud->selectorBar->child(1)->GetComponent<ui::Text>()->text(); }

    engine::TweenSystem& tweens;
    // Null until Start has run, as the panel map is empty until then. Both point at objects held
    // by the runtime's elements, so nothing here deletes them.
    N::BottomHUDManager* hud = nullptr;
    std::map<std::string, Element*> panel;
};

// Slots are read in order and a 0 leaves its slot out, so 1, 2, 0, 5, 0 gives three buttons: home,
// shop and settings.
constexpr const char* kHomeShopSettings =
    R"("button1Screen": 1, "button2Screen": 2, "button3Screen": 0, "button4Screen": 5, "button5Screen": 0)";

TEST_F(NavigationBar, TheButtonsFollowTheParametersWithSeparatorsBetween) {
    Start(kHomeShopSettings);
    // Asserted rather than expected, because the lines below index into the list.
    ASSERT_EQ(hud->buttons.size(), 3u);
    EXPECT_EQ(hud->buttons[0]->name(), "HomeButton");
    EXPECT_EQ(hud->buttons[1]->name(), "ShopButton");
    EXPECT_EQ(hud->buttons[2]->name(), "SettingsButton");
    ASSERT_EQ(hud->separators.size(), 2u);
    // Button, separator, button, separator, button under the bar.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(hud->buttonsBar->child(size_t(i))->name(),
                  i % 2 ? "Separator" : hud->buttons[size_t(i / 2)]->name());
    // Home is the first button and the one selected at the start. It has a neighbour on one side
    // only, so separator 0 is hidden and separator 1 stays visible.
    EXPECT_EQ(hud->index, 0);
    EXPECT_FALSE(Shown(0));
    EXPECT_TRUE(Shown(1));
    EXPECT_EQ(hud->currPanel.get(), panel["Home"]);
    EXPECT_TRUE(panel["Home"]->activeSelf());
    for (const char* name : {"Shop", "Events", "More", "Settings"})
        EXPECT_FALSE(panel[name]->activeSelf()) << name;
    EXPECT_EQ(SelectorLabel(), "HomeButton");
}

TEST_F(NavigationBar, TheBarPictureGoesByTheNumberOfButtons) {
    Asset("Vantor/levels_screen_params.json", "{}");
    struct Case {
        const char* screens;
        int sprite;  // index into bar2..bar5, -1 for unchanged
    };
    // Built once per case on fresh elements; the bar's sprite tells which was chosen.
    for (const Case& c :
         {Case{R"("button1Screen": 1, "button2Screen": 2)", 0},
          Case{R"("button1Screen": 1, "button2Screen": 2, "button3Screen": 3, "button4Screen": 4,
                                 "button5Screen": 5)",
               3},
          Case{R"("button1Screen": 1)", -1}}) {
        SCOPED_TRACE(c.screens);
        Asset("Vantor/levels_screen_params.json", std::string("{") + c.screens + "}");
        // The bar starts at 500 x 150, a height that none of the sprites has, so a match further
        // down can only come from the chosen sprite. No panels, selector or separator prefab are
        // assigned, so the bar must also start without them.
        Element& root = ui::BuildCanvas(rt, "Case");
        auto bar = ui::Build(root, "Bar").Size(500, 150).Image("");
        auto& h = bar.Add<N::BottomHUDManager>().Get<N::BottomHUDManager>();
        h.buttonsBar = &bar.Child("Buttons").element();
        h.homeButtonPrefab = ButtonTemplate("HomeButton");
        h.shopButtonPrefab = ButtonTemplate("ShopButton");
        h.eventsButtonPrefab = ButtonTemplate("EventsButton");
        h.moreButtonPrefab = ButtonTemplate("MoreButton");
        h.settingsButtonPrefab = ButtonTemplate("SettingsButton");
        engine::SpritePtr sprites[4];
        for (int i = 0; i < 4; ++i) {
            auto sprite = std::make_shared<engine::Sprite>();
            // Each sprite gets its own height, 190, 200, 210 and 220 for two to five buttons, so
            // the bar's height also tells which one was applied.
            sprite->rect = {0, 0, 1080, 190 + 10 * i};
            sprites[i] = sprite;
        }
        h.bar2Sprite = sprites[0];
        h.bar3Sprite = sprites[1];
        h.bar4Sprite = sprites[2];
        h.bar5Sprite = sprites[3];
        Frames(1);
        auto& image = bar.Get<ui::Image>();
        // One button has no picture of its own, so the image keeps the null sprite it was built
        // with.
        if (c.sprite < 0) {
            EXPECT_EQ(image.sprite, nullptr);
        } else {
            EXPECT_EQ(image.sprite, sprites[c.sprite]);
            // The bar takes its height from the sprite: five buttons choose index 3, which gives
            // 190 + 30 = 220.
            EXPECT_FLOAT_EQ(bar.element().rect().sizeDelta.y, 190 + 10 * c.sprite);
        }
        // Removes this case's canvas before the next one is built, so two bars never run side by
        // side.
        root.Destroy();
        Frames(1);
    }
}

TEST_F(NavigationBar, PressingAButtonSwitchesOnTouchDown) {
    Start(kHomeShopSettings);
    Element& shop = *hud->buttons[1];
    const float homeX = hud->selectorBar->rect().anchoredPosition.x;
    auto& input = rt.Get<engine::Input>();
    input.InjectPointerDown(*ui::ScreenPointOf(shop));
    Frames(1);  // no release yet
    EXPECT_EQ(hud->currPanel.get(), panel["Shop"]);
    EXPECT_TRUE(panel["Shop"]->activeSelf());
    EXPECT_FALSE(panel["Home"]->activeSelf());
    // The panels change places within the frame of the press: the old one is already a full screen
    // width, 1080 units, to the left, and the new one is at the origin.
    EXPECT_EQ(panel["Home"]->rect().anchoredPosition, (Vec2{-1080, 0}));
    EXPECT_EQ(panel["Shop"]->rect().anchoredPosition, (Vec2{0, 0}));
    // Shop is button 1, with a separator on each side, so both are hidden.
    EXPECT_FALSE(Shown(0));
    EXPECT_FALSE(Shown(1));
    EXPECT_EQ(SelectorLabel(), "ShopButton");
    // The selector slides over in a tenth of a second.
    const float shopX = hud->selectorBar->rect().anchoredPosition.x;
    EXPECT_GT(shopX, homeX);
    // Covers the whole slide, and one more frame leaves room for the end position to be written.
    rt.Step(0.1f);
    rt.Step(1.f / 60);
    // Buttons are 200 units wide, so the centres of neighbours lie at least that far apart.
    // Passing 150 shows that the selector has really moved over and not just started.
    EXPECT_GT(hud->selectorBar->rect().anchoredPosition.x, homeX + 150);
    // The placement's centre is measured from the left edge of the screen, while the selector is
    // anchored to the middle of the bar. Taking off half the width, 540, brings both to the same
    // origin: a button centred at 540 means a selector at 0.
    EXPECT_NEAR(hud->selectorBar->rect().anchoredPosition.x,
                ui::CanvasSystem::Of(rt).PlacementOf(shop)->Center().x - 540, 1);
    input.InjectPointerUp(*ui::ScreenPointOf(shop));
    Frames(1);
}

TEST_F(NavigationBar, PressingTheButtonOfThePanelShownChangesNothing) {
    Start(kHomeShopSettings);
    const Vec2 selector = hud->selectorBar->rect().anchoredPosition;
    PressDown(*hud->buttons[0]);
    // Ten frames are about 0.17 s, longer than the selector's slide, so a slide started by mistake
    // would show in its position.
    Frames(10);
    EXPECT_EQ(hud->currPanel.get(), panel["Home"]);
    EXPECT_EQ(hud->selectorBar->rect().anchoredPosition, selector);
    EXPECT_FALSE(hud->moving);
    EXPECT_FALSE(Shown(0));
    EXPECT_TRUE(Shown(1));
}

TEST_F(NavigationBar, TheSeparatorsBesideTheSelectedButtonStayHidden) {
    Start(
        R"("button1Screen": 2, "button2Screen": 3, "button3Screen": 1, "button4Screen": 4, "button5Screen": 5)");
    ASSERT_EQ(hud->separators.size(), 4u);
    // Home is third in this order, so the starting index is 2: the bar opens on the home panel
    // wherever its button stands.
    EXPECT_EQ(hud->index, 2);
    // Button i hides separators i - 1 and i where they exist. Index 2 hides 1 and 2; the end
    // buttons have one neighbour each, so index 4 hides only 3 and index 0 hides only 0.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(Shown(k), k != 1 && k != 2) << k;
    PressDown(*hud->buttons[4]);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(Shown(k), k != 3) << k;
    PressDown(*hud->buttons[0]);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(Shown(k), k != 0) << k;
}

TEST_F(NavigationBar, ANewLanguageReachesTheSelectorOnTheNextFrame) {
    Start(kHomeShopSettings);
    // The button's own label is re-translated by its attachment; here by hand.
    hud->buttons[0]->child(1)->GetComponent<ui::Text>()->SetText("Niveles");
    // Raising the event only sets a flag; the next frame copies the button's text into the
    // selector and clears it. The copy therefore does not depend on whether the button's own label
    // was translated before or after the bar heard the event.
    Vantor::Language::LanguageActionManager::LanguageChanged.Raise();
    EXPECT_TRUE(hud->changeLanguage);
    Frames(1);
    EXPECT_FALSE(hud->changeLanguage);
    EXPECT_EQ(SelectorLabel(), "Niveles");
}

TEST_F(NavigationBar, AHomeBarBelowTheScreenMakesTheBarTaller) {
    ui::CanvasSystem::Of(rt).SetScreen(1080, 2340);
    // The rectangle's y counts from the bottom, so 80 pixels lie below the safe area and 2340 - 80
    // - 2140 = 120 above it. It is set before Start, so the bar finds it when it starts.
    ui::CanvasSystem::Of(rt).SetSafeArea({0, 80, 1080, 2340 - 80 - 120});
    Start(kHomeShopSettings);
    // Bar and selector grow by the same 40 units, half of the 80 pixels below the safe area, so
    // the selector keeps its 38 units of extra height.
    EXPECT_FLOAT_EQ(hud->element().rect().sizeDelta.y, 200 + 40);
    EXPECT_FLOAT_EQ(hud->selectorBar->rect().sizeDelta.y, 238 + 40);
}

// ---- The balance tabs

class CurrencyTab : public levels_test::LevelsTest {
  protected:
    CurrencyTab() : tweens(rt.AddSubsystem<engine::TweenSystem>()) {
        ui::CanvasSystem::Of(rt).SetScreen(1080, 1920);
        // The currencies have to exist before Init ties the tab to one of them and the counter
        // shows its balance.
        StartEconomy();
        auto root = ui::Build(ui::BuildCanvas(rt, "Canvas"), "Tab").Size(250, 96);
        tab = &root.Add<N::CurrencyPanelManager>().Get<N::CurrencyPanelManager>();
        auto bg = root.Child("Bg").Size(250, 96).Image("");
        tab->panelBg = &bg.Get<ui::Image>();
        tab->currencyImage = &bg.Child("Icon").Size(100, 100).Image("").Get<ui::Image>();
        tab->currencyCounter = &bg.Child("Counter").Size(120, 60).Text("", 40).Get<ui::Text>();
        // The prize text starts inactive, so a test that finds it active knows that a prize was
        // accepted.
        tab->prizeText = &root.Child("Prize").Size(200, 60).Text("", 40).Active(false).Get<ui::Text>();
        tab->Init("currency_coin");
        Frames(1);
    }
    std::string Counter() const { return tab->currencyCounter->text(); }
    // Changes the stored balance and saves it. No frame runs in here, so a counter that has
    // changed afterwards was refreshed during the call itself.
    void Earn(int64_t coins) {
        auto* coin = currencies->Currency("currency_coin");
        coin->SetAmount(coin->Amount() + coins);
        currencies->save();
    }

    engine::TweenSystem& tweens;
    N::CurrencyPanelManager* tab = nullptr;
};

TEST_F(CurrencyTab, ShowsTheBalanceAndFollowsEverySave) {
    EXPECT_EQ(Counter(), "100");
    Earn(10);
    EXPECT_EQ(Counter(), "110");
    // With auto refresh off the display freezes but the balance does not: the counter stays at 110
    // while 115 is stored, until the explicit refresh below catches up.
    tab->SetAutoRefresh(false);
    Earn(5);
    EXPECT_EQ(Counter(), "110");
    tab->SetAutoRefresh(true);
    tab->RefreshCounter();
    EXPECT_EQ(Counter(), "115");
}

TEST_F(CurrencyTab, APrizeOfItsCurrencyRisesInAndTheCounterChangesAfter0_7s) {
    // The amount is saved at once, and shown when the tab takes the hit.
    tab->SetAutoRefresh(false);
    Earn(50);
    tab->SetAutoRefresh(true);
    tab->CurrencyPrizeGained({N::PrizeType::Currency, "currency_coin", 50});
    EXPECT_TRUE(tab->prizeText->element().activeSelf());
    EXPECT_EQ(tab->prizeText->text(), "+50");
    EXPECT_EQ(tab->prizeText->element().rect().anchoredPosition, (Vec2{0, 64}));
    // The two steps straddle the 0.7 s mark: the counter is still old at 0.65 s and new at 0.75 s.
    rt.Step(0.65f);
    EXPECT_EQ(Counter(), "100");
    rt.Step(0.1f);
    EXPECT_EQ(Counter(), "150");
    // At 1.25 s the animation is over: the prize text is hidden again and the background is back
    // where it started, so the hit leaves no offset behind.
    rt.Step(0.5f);
    EXPECT_FALSE(tab->prizeText->element().activeSelf());
    EXPECT_EQ(tab->panelBg->element().rect().anchoredPosition, (Vec2{0, 0}));
}

TEST_F(CurrencyTab, PrizesOfOtherCurrenciesAndItemsAreIgnored) {
    // Type and currency must both match. The first prize has the right type with another currency,
    // the second has the right id but is an item.
    tab->CurrencyPrizeGained({N::PrizeType::Currency, "currency_gem", 50});
    tab->CurrencyPrizeGained({N::PrizeType::Item, "currency_coin", 50});
    EXPECT_FALSE(tab->prizeText->element().activeSelf());
    // An ignored prize must not start the panel's animation either, even with its text hidden.
    EXPECT_FALSE(tab->panelSeq.IsActive());
}

// ---- The lives tab

class LivesTab : public levels_test::LevelsTest {
  protected:
    LivesTab() { ui::CanvasSystem::Of(rt).SetScreen(1080, 1920); }

    // Builds the lives modules and the tab in a chosen state. nextLifeIn is in engine ticks from
    // now, and 0 means that no life is on its way.
    void Start(const char* style, int lives, int64_t nextLifeIn) {
        Asset("Vantor/graphicStyle.json", style);
        Asset("Vantor/lives_params.json", R"({"useLives": true, "initialLives": 5, "maxNormalLives": 5,
            "maxTotalLives": 8, "livesRefreshTimeInMinutes": 20})");
        data = &AddModule<Vantor::Lives::LivesManager>("Lives");
        data->Init();
        // Written after Init, so that the test's values replace the initial ones from the
        // parameters. NextLifeTime is a moment on the local device clock and not a duration, which
        // is why the current time is added.
        data->Lives.Lives = lives;
        data->Lives.NextLifeTime = nextLifeIn ? rt.deviceClock().LocalNow() + nextLifeIn : 0;
        actions = &AddModule<Vantor::Lives::LivesActionManager>("LivesActions");
        actions->Init();
        // Set up whole before it is first active, as a template is.
        auto root = ui::Build(ui::BuildCanvas(rt, "Canvas"), "LivesTab").Size(250, 96).Active(false);
        tab = &root.Add<N::LivesPanelManager>().Get<N::LivesPanelManager>();
        tab->livesText = &root.Child("Lives").Size(80, 60).Text("", 40).Get<ui::Text>();
        tab->livesCounter = &root.Child("Counter").Size(120, 60).Text("", 40).Get<ui::Text>();
        tab->unlimitedLivesImage = &root.Child("Unlimited").Size(80, 80).Image("").Active(false).element();
        // Activated only when all its fields are filled in; the frame that follows lets the tab
        // draw its first state.
        root.Active(true);
        Frames(1);
    }
    std::string Counter() const { return tab->livesCounter->text(); }

    Vantor::Lives::LivesManager* data = nullptr;
    Vantor::Lives::LivesActionManager* actions = nullptr;
    N::LivesPanelManager* tab = nullptr;
};

TEST_F(LivesTab, FullLivesReadFullInThePapercutStyle) {
    // The language assets and modules come before Start, so the translation of "livesbar.full" is
    // ready when the tab first draws its counter.
    Asset("Vantor/languages_params.json",
          R"({"defaultLanguage": 0, "availableLanguages": [0], "translationFiles": ["main_screen"]})");
    Asset("Vantor/Languages/main_screen.csv", "\"code\",\"English\"\n\"livesbar.full\",\"Full\"\n");
    AddModule<Vantor::Language::LanguageManager>("LanguageManager").Init();
    AddModule<Vantor::Language::LanguageActionManager>("LanguageActionManager").Init();
    Start("Papercut", 5, 0);
    EXPECT_EQ(tab->livesText->text(), "5");
    EXPECT_EQ(Counter(), "Full");
    EXPECT_FALSE(tab->showingCountdown());
}

TEST_F(LivesTab, TheIrregularStyleShowsLivesOverTheMaximum) {
    Start("Irregular", 5, 0);
    // This style adds the maximum from the parameters, so five lives read "5/5" where the Papercut
    // style shows a plain "5".
    EXPECT_EQ(tab->livesText->text(), "5/5");
}

TEST_F(LivesTab, ALifeOnItsWayIsCountedDownOnThePhysicsStep) {
    Start("Papercut", 3, engine::ticks::kPerSecond * 65);
    EXPECT_EQ(tab->livesText->text(), "3");
    EXPECT_TRUE(tab->showingCountdown());
    EXPECT_EQ(Counter(), "01:06");  // 65 s and the one added
    // Redrawn once a second from the timer as it stands.
    int redraws = 0;
    std::string shown = Counter();
    // 185 frames at 60 a second are just over three seconds. The five spare frames let the third
    // redraw arrive without reaching a fourth.
    for (int frame = 0; frame < 60 * 3 + 5; ++frame) {
        Frames(1);
        if (Counter() == shown) continue;
        ++redraws;
        shown = Counter();
        // Compared at the moment the text changes, because the timer runs on between redraws and
        // would no longer have to match later.
        EXPECT_EQ(shown, Vantor::Lives::NextLifeCountdown::CountdownText(tab->timer));
    }
    EXPECT_EQ(redraws, 3);
    // When it runs out the lives module is asked again, and the life is there.
    rt.RunFrames(60 * 66);
    EXPECT_EQ(tab->livesText->text(), "4");
    EXPECT_TRUE(tab->showingCountdown());
    // Four lives are still below the maximum of five, so a new 20-minute wait begins. Only about
    // three of its 1200 seconds have passed by now, which keeps the timer above 1195.
    EXPECT_GT(tab->timer, 20 * 60 - 5);
}

TEST_F(LivesTab, UnlimitedLivesShowTheirPictureInsteadOfTheNumber) {
    Start("Papercut", 5, 0);
    actions->AddUnlimitedLivesTime(30);  // without server time: cached, nothing changes
    actions->GetLives();
    EXPECT_FALSE(tab->unlimitedLivesImage->activeSelf());
    // Hands the tab an unlimited state directly, as the modules did not produce one above. The
    // picture and the number exclude each other, so both are checked.
    tab->OnLivesRefreshed(5, true, 0);
    EXPECT_TRUE(tab->unlimitedLivesImage->activeSelf());
    EXPECT_FALSE(tab->livesText->element().activeSelf());
}

// ---- Screen fitting

TEST(SafeArea, MarginsInPixelsAndInDesignUnits) {
    using H = N::VantorSafeAreaHelper;
    // Without a scaler the margins are expected in screen pixels; with one they are in the units
    // of its design size.
    struct Case {
        const char* name;
        Vec2 screen;
        engine::Rect safe;
        std::optional<N::CanvasScaler> scaler;
        H::Margins margins;
    };
    // Design margins are scaled and cut down to whole units. The 96-pixel notch gives 96 * 1920 /
    // 2340 = 78.8, so 78. Side margins go by width: 90 pixels on each side give 90 * 720 / 2340 =
    // 27.7, so 27.
    const Case cases[] = {
        {"no notch", {1080, 1920}, {0, 0, 1080, 1920}, std::nullopt, {0, 0, 0, 0}},
        {"a 96-pixel notch, design height 1920",
         {1080, 2340},
         {0, 0, 1080, 2244},
         N::CanvasScaler{{1080, 1920}},
         {78, 0, 0, 0}},
        {"notch and home bar in pixels", {1080, 2340}, {0, 60, 1080, 2160}, std::nullopt, {120, 60, 0, 0}},
        {"a landscape cut-out, design width 720",
         {2340, 1080},
         {90, 0, 2160, 1080},
         N::CanvasScaler{{720, 1280}},
         {0, 0, 27, 27}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Works from its arguments alone, so this test needs no runtime or canvas.
        const H::Margins m = H::MarginsOf(c.screen, c.safe, c.scaler);
        EXPECT_EQ(m.top, c.margins.top);
        EXPECT_EQ(m.bottom, c.margins.bottom);
        EXPECT_EQ(m.left, c.margins.left);
        EXPECT_EQ(m.right, c.margins.right);
    }
}

class ScreenFitting : public testing_support::RuntimeTest {};

TEST_F(ScreenFitting, TheHelperReadsTheRuntimesScreen) {
    auto& canvas = ui::CanvasSystem::Of(rt);
    canvas.SetScreen(1080, 2340);
    canvas.SetSafeArea({0, 60, 1080, 2160});
    // 2340 - 60 - 2160 leaves 120 pixels above the safe area. The bottom margin is asked for in
    // design units: 60 * 1920 / 2340 = 49.2, cut to 49.
    EXPECT_EQ(N::VantorSafeAreaHelper::getTopMargin(rt), 120);
    EXPECT_EQ(N::VantorSafeAreaHelper::getBottomMargin(rt, N::CanvasScaler{{1080, 1920}}), 49);
    // The share is the safe size over the full size, about 0.92 in height here. The safe area
    // spans the whole width, so the horizontal share is 1.
    EXPECT_FLOAT_EQ(N::VantorSafeAreaHelper::getVerticalSafeAreaPercentage(rt), 2160.f / 2340);
    EXPECT_FLOAT_EQ(N::VantorSafeAreaHelper::getHorizontalSafeAreaPercentage(rt), 1);
}

TEST_F(ScreenFitting, StretchablePanelsTakeTheirShareOfATallerScreen) {
    // The difference between the two height-to-width ratios, times the design width: (2340 / 1080
    // - 1920 / 1080) * 1080 = 420.
    EXPECT_FLOAT_EQ(N::StretchablePanelManager::AddedSize(1080, 2340, 1080, 1920), 420);
    // A screen squatter than the design gives a negative size, about -480 here; it is not held at
    // zero.
    EXPECT_FLOAT_EQ(N::StretchablePanelManager::AddedSize(1536, 2048, 1080, 1920),
                    (2048.f / 1536 - 1920.f / 1080) * 1080);
    ui::CanvasSystem::Of(rt).SetScreen(1080, 2340);
    Element& root = ui::BuildCanvas(rt, "Canvas");
    auto& manager = root.AddComponent<N::StretchablePanelManager>();
    auto& tall = ui::Build(root, "Tall").Add<N::StretchablePanel>().Get<N::StretchablePanel>();
    // This panel keeps the default stretch type, which adds to its height: half of 420 is 210, so
    // 900 becomes 1110 and the width stays at 800.
    tall.initialWidth = 800, tall.initialHeight = 900, tall.stretchPercent = 0.5f;
    auto& wide = ui::Build(root, "Wide").Add<N::StretchablePanel>().Get<N::StretchablePanel>();
    // A horizontal panel takes its share of the same 420 units, but adds it to its width: a tenth
    // is 42, so 300 becomes 342.
    wide.stretchType = N::StretchType::Horizontal;
    wide.initialWidth = 300, wide.initialHeight = 100, wide.stretchPercent = 0.1f;
    // The manager reaches the panels through this list of plain pointers, so they must outlive its
    // use of them.
    manager.stretchablePanels = {&tall, &wide};
    Frames(1);
    EXPECT_EQ(tall.element().rect().sizeDelta, (Vec2{800, 900 + 210}));
    EXPECT_EQ(wide.element().rect().sizeDelta, (Vec2{300 + 42, 100}));
}

TEST_F(ScreenFitting, ShortScreensShrinkTheBackground) {
    // The scale depends on height over width. Ratios of 1.33 and 1.6 both give the same fixed
    // 0.74, while the design's 1.78 leaves the background at full size.
    EXPECT_FLOAT_EQ(N::EditorScreenRatioResizer::ScaleFor(1536, 2048), 0.74f);
    EXPECT_FLOAT_EQ(N::EditorScreenRatioResizer::ScaleFor(1000, 1600), 0.74f);
    EXPECT_FLOAT_EQ(N::EditorScreenRatioResizer::ScaleFor(1080, 1920), 1);
    ui::CanvasSystem::Of(rt).SetScreen(1536, 2048);
    Element& root = ui::BuildCanvas(rt, "Canvas");
    Element& background = ui::Build(root, "Background");
    // The background is assigned before the first frame, when the resizer applies its scale.
    root.AddComponent<N::EditorScreenRatioResizer>().background = &background;
    Frames(1);
    EXPECT_FLOAT_EQ(background.transform().localScale.x, 0.74f);
    EXPECT_FLOAT_EQ(background.transform().localScale.y, 0.74f);
}

}  // namespace
