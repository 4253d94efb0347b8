/*
 * Tests that start an item manager on a catalogue given as JSON and check the records, icons,
 * events and log messages that result. The usual path puts the catalogue and any stored record in
 * place first and then calls Start, because the manager reads both while it initialises. Two tests
 * also build records by hand, since the consumed event belongs to the record type and needs no
 * manager. Exact log texts and store keys are part of what is checked, so changing a message or a
 * key breaks tests here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "economy/currency/economy_fixture.h"
#include "economy/items/item_manager.h"
#include "economy/items/items_actions_connector.h"
#include "platform/files/files.h"

using Vantor::Item::ItemGO;
using Vantor::Item::ItemManager;
using Vantor::Item::ItemsActionsConnector;

namespace {

// The two entries differ in count, level, currency and price, so a value taken from the wrong
// entry shows up. The order matters as well: Ids() is expected to list item_hint before item_bomb.
constexpr const char* kCatalogue = R"({"itemTypes": ["booster"], "items": [
    {"id": "item_hint", "icon": "Icons/item_hint", "shopScreenIcon": "Icons/item_hint_shop",
     "purchasePopupIcon": "Icons/item_hint_popup", "type": "booster", "initAmount": 2, "unlockLevel": 4,
     "currencyValue": "currency_coin", "amountValue": 80},
    {"id": "item_bomb", "icon": "Icons/bomb", "shopScreenIcon": "Icons/bomb_shop", "purchasePopupIcon": "Icons/bomb_popup",
     "type": "booster", "initAmount": 0, "unlockLevel": 9, "currencyValue": "currency_gem", "amountValue": 3}
]})";

class Items : public economy_test::EconomyTest {
protected:
    // Registers the catalogue and subscribes to Initialized before calling Init, because the event
    // is raised during Init and a later subscriber would miss it. The subscription is held in a
    // local until Init has returned. Passing null skips the asset, leaving the manager without a
    // catalogue.
    ItemManager& Start(const char* catalogue = kCatalogue) {
        if (catalogue) Asset("Vantor/items_params.json", catalogue);
        auto& manager = AddModule<ItemManager>("ItemManager");
        initializedRaised = 0;
        auto counted = manager.Initialized.Subscribe([this] { ++initializedRaised; });
        manager.Init();
        return manager;
    }
    // Start sets this back to zero, so it counts the events of the latest start alone.
    int initializedRaised = 0;
};

// Starting must only read: nothing reaches the store until Save, which then writes the untouched
// item_hint along with the changed item_bomb. The doubled "item_item" in the keys comes from the
// id, which itself begins with "item_" and is placed between "key_item_" and "_data".
TEST_F(Items, FirstStartHasTheStartingCountsAndStoresNothingUntilSaved) {
    auto& manager = Start();
    EXPECT_EQ(initializedRaised, 1);
    EXPECT_TRUE(rt.log().Contains("Item Manager inicializado", engine::LogLevel::Info));
    EXPECT_EQ(manager.Ids(), (std::vector<std::string>{"item_hint", "item_bomb"}));
    EXPECT_EQ(manager.ItemParams().itemTypes, std::vector<std::string>{"booster"});
    const ItemGO* hint = manager.Item("item_hint");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->Amount(), 2);
    EXPECT_EQ(hint->Type(), "booster");
    EXPECT_EQ(hint->LevelUnlock(), 4);
    EXPECT_EQ(hint->ItemValueCurrency(), "currency_coin");
    EXPECT_EQ(hint->ItemValueAmount(), 80);
    EXPECT_FALSE(store.HasKey("key_item_item_hint_data"));
    EXPECT_EQ(store.SaveCount(), 0);

    manager.Item("item_bomb")->SetAmount(1);
    manager.Save();
    // Save has to flush the store too; setting the strings alone would leave unsaved changes
    // behind.
    EXPECT_FALSE(store.HasUnsavedChanges());
    // Compared as exact text, so the field names and their order are fixed by this test.
    EXPECT_EQ(store.GetString("key_item_item_hint_data"),
              R"({"Id":"item_hint","Type":"booster","Amount":2,"LevelUnlock":4,"ItemValueCurrency":"currency_coin","ItemValueAmount":80})");
    EXPECT_EQ(store.GetString("key_item_item_bomb_data"),
              R"({"Id":"item_bomb","Type":"booster","Amount":1,"LevelUnlock":9,"ItemValueCurrency":"currency_gem","ItemValueAmount":3})");
}

TEST_F(Items, AnUnknownIdIsNoRecordAndNoMessage) {
    auto& manager = Start();
    EXPECT_EQ(manager.Item("item_star"), nullptr);
    EXPECT_EQ(CountLevel(engine::LogLevel::Error), 0u);
}

// The record text put in the store before the start, the count expected afterwards, and whether
// one parse error is expected in the log. Broken cases expect 2, the initAmount of item_hint in
// the catalogue.
struct StoredCase {
    const char* name;
    std::string text;
    int64_t amount;
    bool broken;
};

class StoredItems : public Items, public testing::WithParamInterface<StoredCase> {};

// Only the count is taken from the store; the rest always comes from the catalogue.
TEST_P(StoredItems, KeepTheirCountUnderTheCataloguesValues) {
    const StoredCase& c = GetParam();
    // Must come before Start, as the stored record is read during Init.
    store.SetString("key_item_item_hint_data", c.text);
    auto& manager = Start();
    const ItemGO* hint = manager.Item("item_hint");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->Amount(), c.amount);
    EXPECT_EQ(hint->Id(), "item_hint");
    EXPECT_EQ(hint->Type(), "booster");
    EXPECT_EQ(hint->LevelUnlock(), 4);
    EXPECT_EQ(hint->ItemValueCurrency(), "currency_coin");
    EXPECT_EQ(hint->ItemValueAmount(), 80);
    // A broken record is logged once with its id, and the start still completes: Initialized is
    // raised in the broken cases too.
    EXPECT_EQ(ErrorsContaining("Error al parsear dato de Item: item_hint ## "), c.broken ? 1u : 0u);
    EXPECT_EQ(initializedRaised, 1);
}

// OldPrice stores a price of 50, but the catalogue's 80 is expected beside the stored count of 7.
// A record holding just Amount is enough, while one without Amount counts as broken.
// PriceNotANumber has a usable Amount of 3, yet the bad price rejects the whole record and the
// count falls back to 2. The 1e30 of AmountTooBig lies far beyond the range of int64_t.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredItems,
    testing::Values(
        StoredCase{"OldPrice",
                   R"({"Id":"item_hint","Type":"booster","Amount":7,"LevelUnlock":4,"ItemValueCurrency":"currency_coin","ItemValueAmount":50})",
                   7, false},
        StoredCase{"OtherCatalogueValues",
                   R"({"Id":"item_other","Type":"old","Amount":5,"LevelUnlock":1,"ItemValueCurrency":"currency_gem","ItemValueAmount":1})",
                   5, false},
        StoredCase{"OnlyTheCount", R"({"Amount":3})", 3, false},
        StoredCase{"NotJson", "{\"Amount\":", 2, true},
        StoredCase{"AmountMissing", R"({"Id":"item_hint","Type":"booster"})", 2, true},
        StoredCase{"AmountTooBig", R"({"Amount":1e30})", 2, true},
        StoredCase{"PriceNotANumber", R"({"Amount":3,"ItemValueAmount":"cheap"})", 2, true}),
    [](const testing::TestParamInfo<StoredCase>& param) { return param.param.name; });

TEST_F(Items, OnlyADecreaseRaisesTheConsumedEvent) {
    struct Case {
        int64_t from, to;
        // Empty when no event is expected, as for a rise or an unchanged count.
        std::optional<int64_t> consumed;
    };
    const Case cases[] = {{3, 2, 1}, {2, 3, {}}, {3, 3, {}}, {5, 0, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        ItemGO hint("item_hint", c.from);
        std::vector<std::pair<std::string, int64_t>> raised;
        auto listening = ItemGO::ItemConsumedAction.Subscribe([&](const std::string& id, int64_t amount) {
            raised.emplace_back(id, amount);
            // Listeners run before the new count is stored. For 3 -> 2 the listener is given 1 as
            // the amount and still reads 3 from the record.
            EXPECT_EQ(hint.Amount(), c.from) << "raised before the value is stored";
        });
        hint.SetAmount(c.to);
        EXPECT_EQ(hint.Amount(), c.to);
        const decltype(raised) expected = c.consumed ? decltype(raised){{"item_hint", *c.consumed}} : decltype(raised){};
        EXPECT_EQ(raised, expected);
    }
}

// Applying the stored 0 over the starting 2 as an ordinary decrease would report two hints as
// consumed on every start. The listener is therefore in place before Start.
TEST_F(Items, StartingAStoredRecordRaisesNothing) {
    store.SetString("key_item_item_hint_data", R"({"Amount":0})");  // below the starting count of 2
    int raised = 0;
    auto listening = ItemGO::ItemConsumedAction.Subscribe([&](const std::string&, int64_t) { ++raised; });
    Start();
    EXPECT_EQ(raised, 0);
}

// A null path leaves its key out of the catalogue, while an empty one writes the key with an empty
// value; both must lead to a warning. The three flags say which icons are expected to be found.
struct IconCase {
    const char* name;
    const char* icon;
    const char* shopIcon;
    const char* popupIcon;
    bool iconDrawn, shopIconDrawn, popupIconDrawn;
    std::vector<std::string> warnings;
};

class ItemIcons : public Items, public testing::WithParamInterface<IconCase> {};

TEST_P(ItemIcons, AreLoadedOrWarnedAbout) {
    const IconCase& c = GetParam();
    Pictures({"Icons/item_hint", "Icons/item_hint_shop", "Icons/item_hint_popup"});
    const std::string catalogue = std::string(R"({"items":[{"id":"item_hint")") +
                                  (c.icon ? std::string(R"(,"icon":")") + c.icon + "\"" : "") +
                                  (c.shopIcon ? std::string(R"(,"shopScreenIcon":")") + c.shopIcon + "\"" : "") +
                                  (c.popupIcon ? std::string(R"(,"purchasePopupIcon":")") + c.popupIcon + "\"" : "") +
                                  "}]}";
    auto& manager = Start(catalogue.c_str());
    // Gathers the warnings in the order logged. The whole list is compared, so an extra warning
    // fails the test as much as a missing one.
    std::vector<std::string> warnings;
    for (const auto& entry : rt.log().Captured())
        if (entry.level == engine::LogLevel::Warning) warnings.push_back(entry.message);
    EXPECT_EQ(warnings, c.warnings);
    EXPECT_EQ(manager.ItemIcon("item_hint") != nullptr, c.iconDrawn);
    EXPECT_EQ(manager.ItemShopScreenIcon("item_hint") != nullptr, c.shopIconDrawn);
    EXPECT_EQ(manager.BuyPowerupPopupIcon("item_hint") != nullptr, c.popupIconDrawn);
    EXPECT_EQ(CountLevel(engine::LogLevel::Error), 0u);
}

// The messages are matched character by character: the icon and shop icon warnings use a different
// apostrophe from the popup one, which is how EmptyShopIcon and EmptyPopupIcon are told apart.
// PathsNameNoPicture expects no warning, since the warning is about a missing path; a path that
// leads to no picture just gives a null icon.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemIcons,
    testing::Values(
        IconCase{"All", "Icons/item_hint", "Icons/item_hint_shop", "Icons/item_hint_popup", true, true, true, {}},
        IconCase{"NoneGiven",
                 nullptr,
                 nullptr,
                 nullptr,
                 false,
                 false,
                 false,
                 {"Warning: Item  doesn´t have an icon", "Warning: Item  doesn´t have an icon",
                  "Warning: Item  doesn't have an icon"}},
        IconCase{"EmptyPopupIcon", "Icons/item_hint", "Icons/item_hint_shop", "", true, true, false,
                 {"Warning: Item  doesn't have an icon"}},
        IconCase{"EmptyShopIcon", "Icons/item_hint", "", "Icons/item_hint_popup", true, false, true,
                 {"Warning: Item  doesn´t have an icon"}},
        IconCase{"PathsNameNoPicture", "Icons/none", "Icons/none", "Icons/none", false, false, false, {}}),
    [](const testing::TestParamInfo<IconCase>& param) { return param.param.name; });

// The price is a string where a number belongs. One wrong value discards the catalogue, the error
// names its position, and Initialized is still raised so that whoever waits for it can go on.
TEST_F(Items, ABrokenCatalogueIsLoggedAndLeavesNoItems) {
    auto& manager = Start(R"({"items":[{"id":"item_hint","amountValue":"80"}]})");
    EXPECT_EQ(ErrorsContaining("Vantor/items_params.json: at \"items[0].amountValue\""), 1u);
    EXPECT_TRUE(manager.Ids().empty());
    EXPECT_EQ(initializedRaised, 1);
}

TEST_F(Items, ARepeatedIdKeepsItsFirstEntry) {
    auto& manager = Start(R"({"items":[{"id":"item_hint","initAmount":1},{"id":"item_hint","initAmount":6}]})");
    EXPECT_EQ(manager.Ids(), std::vector<std::string>{"item_hint"});
    // 1 comes from the first entry; 6 would mean the second had replaced it.
    EXPECT_EQ(manager.Item("item_hint")->Amount(), 1);
    EXPECT_EQ(ErrorsContaining("lists the item item_hint twice"), 1u);
}

// Runs the catalogue from the source tree through the manager, so an edit to the real asset that
// causes an error or a warning, such as a missing icon path, fails here.
TEST_F(Items, TheShippedCatalogueGivesHints) {
    const auto shipped =
        engine::ReadTextFile(std::string(VANTOR_SOURCE_DIR) + "/assets/StreamingAssets/Vantor/items_params.json");
    ASSERT_TRUE(shipped);
    auto& manager = Start(shipped->c_str());
    ASSERT_NE(manager.Item("item_hint"), nullptr);
    EXPECT_EQ(manager.Item("item_hint")->ItemValueCurrency(), "currency_coin");
    EXPECT_EQ(CountLevel(engine::LogLevel::Error), 0u);
    EXPECT_EQ(CountLevel(engine::LogLevel::Warning), 0u);
}

// The record is made by hand and no manager is started: the connector hears of the change through
// the shared event. Of the three changes, just 3 -> 2 is reported, with an amount of 1.
TEST_F(Items, TheConnectorReportsDecreasesWhileEnabled) {
    StartAnalytics();
    auto& connector = rt.CreateElement("Connector").AddComponent<ItemsActionsConnector>();
    ItemGO hint("item_hint", 3);
    hint.SetAmount(2);
    hint.SetAmount(4);  // a rise is not reported
    connector.element().SetActive(false);
    hint.SetAmount(0);  // nor is anything while disabled
    const auto events = analytics->Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "item_used");
    // The id is a std::string and the amount an int64_t, the types the reported parameters are
    // compared with.
    const std::vector<engine::AnalyticsParameter> expected = {{"id", std::string("item_hint")}, {"amount", int64_t{1}}};
    EXPECT_EQ(events[0].parameters, expected);
}

}  // namespace
