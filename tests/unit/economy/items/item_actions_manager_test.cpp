/*
 * Drives the purchase of an item through its popups, with the test in the part of the player. The
 * fixture installs hooks that record an opened popup and its answer callback, so a test decides
 * when and how the popup is answered. Buy starts the flow: with enough coins the buy popup opens,
 * with too few the coin purchase popup comes first and its answer decides how things go on. The
 * outcome lands in results, one entry for a finished flow.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "economy/currency/currency_manager.h"
#include "economy/currency/economy_fixture.h"
#include "economy/items/item_actions_manager.h"
#include "economy/items/item_manager.h"
#include "platform/ui/canvas.h"

using Vantor::Item::ItemActionsManager;

namespace {

// A hint costs 80 coins.
class BuyItem : public economy_test::EconomyTest {
protected:
    // popup points at an element of the runtime and does not own it. Calling answer is how a test
    // plays the player's choice.
    struct Opened {
        engine::Element* popup;
        std::string itemId;
        ItemActionsManager::ResultAction answer;
    };

    BuyItem() {
        Asset("Vantor/currencies_params.json",
              R"({"defaultParams":[{"id":"currency_coin","shopScreenIcon":"Icons/coin_shop","initAmount":100}]})");
        // item_odd is priced in a currency that the catalogue above does not list, for the test of
        // an unknown currency.
        Asset("Vantor/items_params.json",
              R"({"items":[{"id":"item_hint","currencyValue":"currency_coin","amountValue":80},
                           {"id":"item_odd","currencyValue":"currency_star","amountValue":1}]})");
        // Currencies and items are initialised ahead of the actions manager, because a purchase
        // looks up both.
        currencies = &AddModule<Vantor::Currency::CurrencyManager>("CurrencyManager");
        currencies->Init();
        AddModule<Vantor::Item::ItemManager>("ItemManager").Init();
        actions = &AddModule<ItemActionsManager>("ItemActionsManager");
        // The prefab builders add nothing, since the tests look only at where a popup opens and
        // which hook receives it.
        actions->buyPowerupPopupPrefab = {"BuyPowerupPopup", [](engine::Element&) {}};
        actions->purchaseCoinsPopupPrefab = {"PurchaseCoinsPopup", [](engine::Element&) {}};
        actions->initBuyPowerupPopup = [this](engine::Element& popup, const std::string& itemId,
                                              ItemActionsManager::ResultAction answer) {
            buyPopups.push_back({&popup, itemId, std::move(answer)});
        };
        actions->initPurchaseCoinsPopup = [this](engine::Element& popup, ItemActionsManager::ResultAction answer) {
            coinPopups.push_back({&popup, {}, std::move(answer)});
        };
        actions->Init();
        layer = &rt.CreateElement("PopupLayer");
    }

    void Buy(const std::string& itemId) {
        actions->BuyItem(
            itemId, [this](bool bought) { results.push_back(bought); }, *layer, "Popups", 7);
    }
    void ExpectOpenedOnTheLayer(const Opened& opened, const char* name) {
        EXPECT_EQ(opened.popup->parent(), layer);
        EXPECT_EQ(opened.popup->name(), name);
        auto* canvas = opened.popup->GetComponent<engine::ui::Canvas>();
        // On failure ASSERT leaves only this helper, not the calling test; it is here to guard the
        // dereferences below.
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->sortingLayerName, "Popups");
        EXPECT_EQ(canvas->sortingOrder, 7);
    }

    Vantor::Currency::CurrencyManager* currencies = nullptr;
    ItemActionsManager* actions = nullptr;
    engine::Element* layer = nullptr;
    std::vector<Opened> buyPopups, coinPopups;
    std::vector<bool> results;
};

// An empty optional means that the popup must not open at all, not that it is left unanswered.
struct FlowCase {
    const char* name;
    int64_t coins;
    std::optional<bool> coinPurchase;  // the coin purchase popup's answer, when it opens
    std::optional<bool> buyAnswer;     // the buy power-up popup's answer, when it opens
    std::vector<bool> results;
    int64_t bought = 0;  // coins the coin purchase adds
};

class BuyFlow : public BuyItem, public testing::WithParamInterface<FlowCase> {};

TEST_P(BuyFlow, OpensThePopupsTheBalanceCallsFor) {
    const FlowCase& c = GetParam();
    currencies->Currency("currency_coin")->SetAmount(c.coins);
    Buy("item_hint");

    ASSERT_EQ(coinPopups.size(), c.coinPurchase ? 1u : 0u);
    if (c.coinPurchase) {
        ExpectOpenedOnTheLayer(coinPopups[0], "PurchaseCoinsPopup");
        EXPECT_TRUE(buyPopups.empty()) << "the buy popup waits for the coin purchase";
        // The coins must arrive before the answer, because the balance is held against the price
        // of 80 again once the answer comes: 79 + 100 goes on to the buy popup, while 0 + 50 ends
        // with false.
        currencies->Currency("currency_coin")->SetAmount(c.coins + c.bought);
        coinPopups[0].answer(*c.coinPurchase);
    }
    ASSERT_EQ(buyPopups.size(), c.buyAnswer ? 1u : 0u);
    if (c.buyAnswer) {
        ExpectOpenedOnTheLayer(buyPopups[0], "BuyPowerupPopup");
        EXPECT_EQ(buyPopups[0].itemId, "item_hint");
        buyPopups[0].answer(*c.buyAnswer);
    }
    EXPECT_EQ(results, c.results);
}

// 79 and 80 sit on either side of the limit: a balance equal to the price is enough, and one coin
// less leads to the coin purchase first.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuyFlow,
    testing::Values(FlowCase{"EnoughCoinsBought", 100, std::nullopt, true, {true}},
                    FlowCase{"ExactlyThePrice", 80, std::nullopt, true, {true}},
                    FlowCase{"EnoughCoinsClosed", 100, std::nullopt, false, {false}},
                    FlowCase{"ShortAndCoinPurchaseFailed", 79, false, std::nullopt, {false}},
                    FlowCase{"ShortThenCoinsBoughtThenItem", 79, true, true, {true}, 100},
                    FlowCase{"ShortThenCoinsBoughtThenClosed", 0, true, false, {false}, 100},
                    // Bought too few coins: no buy popup, and the balance never goes below zero.
                    FlowCase{"StillShortAfterTheCoinPurchase", 0, true, std::nullopt, {false}, 50}),
    [](const testing::TestParamInfo<FlowCase>& param) { return param.param.name; });

TEST_F(BuyItem, AScreenGoneDuringTheCoinPurchaseGetsNoBuyPopup) {
    currencies->Currency("currency_coin")->SetAmount(0);
    Buy("item_hint");
    ASSERT_EQ(coinPopups.size(), 1u);
    layer->Destroy();
    Frames(1);
    // The recorded callback is called although the layer is gone, and the buyer must still get
    // exactly one answer.
    coinPopups[0].answer(true);
    EXPECT_TRUE(buyPopups.empty());
    EXPECT_EQ(results, std::vector<bool>{false});
}

TEST_F(BuyItem, WhatCannotBeSoldAnswersFalseAtOnce) {
    struct Case {
        const char* name;
        const char* itemId;
        bool withoutBuyPopup;
        const char* error;
    };
    const Case cases[] = {
        {"UnknownItem", "item_star", false, "Error: Item item_star no existe"},
        {"UnknownCurrency", "item_odd", false, "Error: Currency currency_star no existe"},
        {"NoBuyPopupSet", "item_hint", true, "Error: ItemActionsManager has no buy power-up popup"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        results.clear();
        rt.log().ClearCaptured();
        // Nothing restores the prefab, so a case placed after this one would run without it too.
        if (c.withoutBuyPopup) actions->buyPowerupPopupPrefab = {};
        Buy(c.itemId);
        // No frame passes between Buy and this check, so the answer has to come within the call
        // itself.
        EXPECT_EQ(results, std::vector<bool>{false});
        EXPECT_EQ(ErrorsContaining(c.error), 1u);
        EXPECT_TRUE(buyPopups.empty());
        EXPECT_TRUE(coinPopups.empty());
    }
}

}  // namespace
