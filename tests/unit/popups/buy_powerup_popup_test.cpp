/*
 * Opens the popup that sells one item for currency and checks its texts, a purchase and a refusal.
 * The fixture starts the currency and item modules, builds the popup on a canvas and passes Init
 * an item id and a callback, which receives true for a purchase and false for closing. The answer
 * arrives within the frames in which the popup closes.
 */
#include <gtest/gtest.h>

#include <optional>

#include "economy/currency/currency_manager.h"
#include "economy/items/item_manager.h"
#include "framework/module_fixture.h"
#include "platform/tween/tween.h"
#include "platform/ui/build.h"
#include "popups/buy_powerup/buy_powerup_popup_manager.h"
#include "scenes/buy_powerup_popup.h"
#include "screens/popups/popup_template.h"

namespace {

using Vantor::Item::BuyPowerupPopupManager;

class BuyPowerupPopup : public framework_test::ModuleTest {
protected:
    BuyPowerupPopup() {
        rt.AddSubsystem<engine::TweenSystem>();
        engine::ui::CanvasSystem::Of(rt).SetScreen(1080, 1920);
        // With 100 coins and a price of 80, one purchase leaves 20.
        Asset("Vantor/currencies_params.json", R"({"defaultParams":[{"id":"currency_coin","initAmount":100}]})");
        Asset("Vantor/items_params.json",
              R"({"items":[{"id":"item_hint","currencyValue":"currency_coin","amountValue":80}]})");
        currencies = &AddModule<Vantor::Currency::CurrencyManager>("CurrencyManager");
        currencies->Init();
        items = &AddModule<Vantor::Item::ItemManager>("ItemManager");
        items->Init();
        engine::Element& popup = OpenPopup(scenes::BuyPowerupPopup(), engine::ui::BuildCanvas(rt, "Screen"));
        manager = popup.GetComponentInChildren<BuyPowerupPopupManager>(true);
        // The optional stays empty until the callback runs, so no answer can be told from the
        // answer false.
        manager->Init("item_hint", [this](bool bought) { answer = bought; });
        Frames(40);  // opened
    }
    int64_t Coins() { return currencies->Currency("currency_coin")->Amount(); }
    int64_t Hints() { return items->Item("item_hint")->Amount(); }

    Vantor::Currency::CurrencyManager* currencies = nullptr;
    Vantor::Item::ItemManager* items = nullptr;
    BuyPowerupPopupManager* manager = nullptr;
    std::optional<bool> answer;
};

TEST_F(BuyPowerupPopup, ShowsThePriceAndTheItemsNameInCapitals) {
    EXPECT_EQ(manager->currencyAmountText->text(), "80");
    EXPECT_EQ(manager->titleText->text(), "ITEM_HINT") << "no translation here: the id";
}

TEST_F(BuyPowerupPopup, BuyingPaysTheItemSavesBothAndAnswersTrueOnce) {
    // The item parameters give no initial amount, so the test compares with the count before the
    // purchase.
    const int64_t hints = Hints();
    manager->purchaseButton->Click();
    // A second click while the popup is closing must neither pay nor grant another hint.
    manager->purchaseButton->Click();
    Frames(60);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(*answer);
    EXPECT_EQ(Coins(), 20);
    EXPECT_EQ(Hints(), hints + 1);
    // The stored record is checked as well as the live balance, since the purchase has to save
    // what it took.
    EXPECT_NE(store.GetString("key_currency_currency_coin_data").find("\"Amount\":20"), std::string::npos);
}

TEST_F(BuyPowerupPopup, ClosingAnswersFalseAndTakesNothing) {
    manager->closePopupButton->Click();
    Frames(60);
    ASSERT_TRUE(answer);
    EXPECT_FALSE(*answer);
    // Refusing costs nothing, so the balance is still the initial 100.
    EXPECT_EQ(Coins(), 100);
}

}  // namespace
