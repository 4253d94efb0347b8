/*
 * Checks how currency balances are set up from a JSON catalogue and stored records, then changed,
 * saved and reported. Start writes the catalogue, adds the manager and calls Init; a stored
 * record, where a test wants one, has to be in the store before that. After Init the balances live
 * in memory and reach the store through save. A decrease raises a static event on CurrencyGO,
 * which the connector turns into an analytics event. The tests read the outcome back from the
 * manager, the store, the log and the recorded events.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "economy/currency/currencies_actions_connector.h"
#include "economy/currency/currency_manager.h"
#include "economy/currency/economy_fixture.h"
#include "platform/files/files.h"

using Vantor::Currency::CurrenciesActionsConnector;
using Vantor::Currency::CurrencyGO;
using Vantor::Currency::CurrencyManager;

namespace {

// The two entries differ in amount and unlock level, so values mixed up between currencies would
// show.
constexpr const char* kCatalogue = R"({"defaultParams": [
    {"id": "currency_coin", "icon": "Icons/coin", "shopScreenIcon": "Icons/coin_shop", "initAmount": 100, "levelUnlock": 1},
    {"id": "currency_gem", "icon": "Icons/gem", "shopScreenIcon": "Icons/gem_shop", "initAmount": 5, "levelUnlock": 3}
]})";

class Currencies : public economy_test::EconomyTest {
protected:
    // Passing null writes no file, so Init sees whatever catalogue is already there: the one of an
    // earlier Start, or none. The file has to be in place before Init, which reads it.
    CurrencyManager& Start(const char* catalogue = kCatalogue) {
        if (catalogue) Asset("Vantor/currencies_params.json", catalogue);
        auto& manager = AddModule<CurrencyManager>("CurrencyManager");
        // Reset so that a second Start in one test counts its own Init alone. The subscription
        // below comes before Init because the event is raised during it.
        initializedRaised = 0;
        auto counted = manager.Initialized.Subscribe([this] { ++initializedRaised; });
        manager.Init();
        return manager;
    }
    int initializedRaised = 0;
};

TEST_F(Currencies, FirstStartHasTheStartingAmountsAndStoresNothingUntilSaved) {
    auto& manager = Start();
    EXPECT_EQ(initializedRaised, 1);
    EXPECT_TRUE(manager.initialized);
    EXPECT_TRUE(rt.log().Contains("Currency Manager inicializado", engine::LogLevel::Info));
    EXPECT_EQ(manager.Ids(), (std::vector<std::string>{"currency_coin", "currency_gem"}));
    EXPECT_EQ(manager.Currency("currency_coin")->Amount(), 100);
    EXPECT_EQ(manager.Currency("currency_gem")->Amount(), 5);
    EXPECT_EQ(manager.Currency("currency_gem")->LevelUnlock(), 3);
    EXPECT_FALSE(store.HasKey("key_currency_currency_coin_data"));
    EXPECT_EQ(store.SaveCount(), 0);

    int saved = 0;
    auto onSaved = CurrencyManager::CurrenciesSaved.Subscribe([&] {
        ++saved;
        EXPECT_FALSE(store.HasUnsavedChanges()) << "raised only after the store is saved";
    });
    manager.Currency("currency_coin")->SetAmount(130);
    manager.save();
    EXPECT_EQ(saved, 1);
    // Compared as exact text, so key order and the lack of spaces are part of the stored format.
    // The gem, which did not change, is written as well.
    EXPECT_EQ(store.GetString("key_currency_currency_coin_data"),
              R"({"Id":"currency_coin","Amount":130,"LevelUnlock":1})");
    EXPECT_EQ(store.GetString("key_currency_currency_gem_data"), R"({"Id":"currency_gem","Amount":5,"LevelUnlock":3})");
}

TEST_F(Currencies, SavedBalancesSurviveARestart) {
    Start().Currency("currency_gem")->SetAmount(42);
    CurrencyManager::instance->save();
    CurrencyManager::instance->element().Destroy();
    Frames(1);
    // The catalogue file is still there from the first Start and says 5, so 42 can only come from
    // the store, which outlives the manager.
    EXPECT_EQ(Start(nullptr).Currency("currency_gem")->Amount(), 42);
}

// What a stored record turns into at start, beside a catalogue that says levelUnlock 1.
struct StoredCase {
    const char* name;
    std::optional<std::string> text;  // none: stored as a number, not a text
    // 40 or -3 when the record is used, 100 when the catalogue's initAmount takes its place.
    int64_t amount;
    bool broken;
};

class StoredCurrencies : public Currencies, public testing::WithParamInterface<StoredCase> {};

TEST_P(StoredCurrencies, AreReadOrReplacedByTheStartingAmount) {
    const StoredCase& c = GetParam();
    if (c.text) store.SetString("key_currency_currency_coin_data", *c.text);
    else store.SetInt("key_currency_currency_coin_data", 40);
    auto& manager = Start();
    const CurrencyGO* coin = manager.Currency("currency_coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->Amount(), c.amount);
    // The record supplies the amount alone. OtherIdInside says currency_gem and Valid says level
    // 9, yet the id and the level stay those of the catalogue.
    EXPECT_EQ(coin->Id(), "currency_coin");
    EXPECT_EQ(coin->LevelUnlock(), 1) << "the catalogue's levelUnlock is in force";
    EXPECT_EQ(ErrorsContaining("Error al parsear dato de Currency: currency_coin ## "), c.broken ? 1u : 0u);
    EXPECT_EQ(manager.Currency("currency_gem")->Amount(), 5);
    EXPECT_EQ(initializedRaised, 1);
}

// The cases draw the line between usable and broken records. 40.0 counts as a whole number, and -3
// is kept without being raised to zero. An empty text is broken, unlike an absent key, which is a
// plain first start with no error. The last argument names the tests; GoogleTest accepts only
// letters, digits and underscores there, and the names must not repeat.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredCurrencies,
    testing::Values(StoredCase{"Valid", R"({"Id":"currency_coin","Amount":40,"LevelUnlock":9})", 40, false},
                    StoredCase{"NegativeBalance", R"({"Id":"currency_coin","Amount":-3,"LevelUnlock":1})", -3, false},
                    StoredCase{"WholeFloat", R"({"Id":"currency_coin","Amount":40.0,"LevelUnlock":1})", 40, false},
                    StoredCase{"OtherIdInside", R"({"Id":"currency_gem","Amount":40,"LevelUnlock":1})", 40, false},
                    StoredCase{"NotJson", "{\"Id\":\"currency_coin\",\"Amount\":4", 100, true},
                    StoredCase{"AmountNotANumber", R"({"Id":"currency_coin","Amount":"lots"})", 100, true},
                    StoredCase{"AmountMissing", R"({"Id":"currency_coin","LevelUnlock":1})", 100, true},
                    StoredCase{"NotAnObject", "[40]", 100, true}, StoredCase{"EmptyText", "", 100, true},
                    StoredCase{"StoredAsNumber", std::nullopt, 100, true}),
    [](const testing::TestParamInfo<StoredCase>& param) { return param.param.name; });

TEST_F(Currencies, ABrokenRecordIsReplacedOnlyWhenSaved) {
    store.SetString("key_currency_currency_coin_data", "not json");
    Start();
    EXPECT_EQ(store.GetString("key_currency_currency_coin_data"), "not json") << "Init writes nothing";
    // In memory the coin already has its starting 100, which now overwrites the unreadable text.
    CurrencyManager::instance->save();
    EXPECT_EQ(store.GetString("key_currency_currency_coin_data"),
              R"({"Id":"currency_coin","Amount":100,"LevelUnlock":1})");
}

TEST_F(Currencies, AnUnknownIdIsAnErrorAndNoRecord) {
    auto& manager = Start();
    EXPECT_EQ(manager.Currency("currency_star"), nullptr);
    EXPECT_EQ(ErrorsContaining("Error: Currency currency_star no existe"), 1u);
}

struct AmountCase {
    int64_t from, to;
    std::optional<int64_t> consumed;
};

TEST_F(Currencies, OnlyADecreaseRaisesTheConsumedEventBeforeTheValueIsStored) {
    // 10 to -5 reports 15, the full difference, and not just the 10 that were there; 50 to 50 is
    // no decrease and raises nothing.
    const AmountCase cases[] = {{100, 75, 25}, {75, 100, {}}, {50, 50, {}}, {10, -5, 15}, {0, -1, 1}};
    for (const AmountCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        // No manager is needed: the event is static, so a listener hears of changes to any
        // CurrencyGO and tells them apart by id.
        CurrencyGO coin("currency_coin", c.from, 1);
        std::vector<std::pair<std::string, int64_t>> raised;
        auto listening = CurrencyGO::CurrencyConsumedAction.Subscribe([&](const std::string& id, int64_t amount) {
            raised.emplace_back(id, amount);
            // Amount still holds the old value while listeners run. One that wants the new balance
            // has to subtract the amount it is given: 100 minus 25 is 75.
            EXPECT_EQ(coin.Amount(), c.from);
        });
        coin.SetAmount(c.to);
        EXPECT_EQ(coin.Amount(), c.to);
        const std::vector<std::pair<std::string, int64_t>> expected =
            c.consumed ? decltype(raised){{"currency_coin", *c.consumed}} : decltype(raised){};
        EXPECT_EQ(raised, expected);
    }
}

// Keeps two things apart: an entry exists when the catalogue gives a path, and it has a picture
// when that path names one. PathsNameNoPicture has entries without pictures.
struct IconCase {
    const char* name;
    const char* icon;
    const char* shopIcon;
    bool hasIcon, hasShopIcon;       // an entry in the map
    bool iconDrawn, shopIconDrawn;   // the entry has a picture
    const char* warning;             // the one warning, if any
};

class CurrencyIcons : public Currencies, public testing::WithParamInterface<IconCase> {};

TEST_P(CurrencyIcons, AreLoadedOrWarnedAbout) {
    const IconCase& c = GetParam();
    Pictures({"Icons/coin", "Icons/coin_shop"});
    const std::string catalogue = std::string(R"({"defaultParams":[{"id":"currency_coin","icon":")") + c.icon +
                                  R"(","shopScreenIcon":")" + c.shopIcon + R"(","initAmount":1}]})";
    auto& manager = Start(catalogue.c_str());
    EXPECT_EQ(CountLevel(engine::LogLevel::Warning), c.warning ? 1u : 0u);
    if (c.warning) {
        EXPECT_EQ(WarningsContaining(c.warning), 1u);
    }

    const auto icon = manager.CurrencyIcon("currency_coin");
    const auto shopIcon = manager.CurrencyShopIcon("currency_coin");
    EXPECT_EQ(icon != nullptr, c.iconDrawn);
    EXPECT_EQ(shopIcon != nullptr, c.shopIconDrawn);
    // Both lookups log the same message when there is no entry, so the errors add up: Neither
    // gives 2, NoShopIcon 1. PathsNameNoPicture gives 0 although both lookups return null, because
    // its entries exist.
    const size_t expectedErrors = (c.hasIcon ? 0 : 1) + (c.hasShopIcon ? 0 : 1);
    EXPECT_EQ(ErrorsContaining("Error: Icono de Currency currency_coin no existe"), expectedErrors);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CurrencyIcons,
    testing::Values(IconCase{"Both", "Icons/coin", "Icons/coin_shop", true, true, true, true, nullptr},
                    IconCase{"NoShopIcon", "Icons/coin", "", true, false, true, false,
                             "Warning: Currency Icons/coin doesn´t have an icon"},
                    IconCase{"Neither", "", "", false, false, false, false, "Warning: Currency  doesn´t have an icon"},
                    IconCase{"NoIconOnly", "", "Icons/coin_shop", false, true, false, true, nullptr},
                    IconCase{"PathsNameNoPicture", "Icons/none", "Icons/none_shop", true, true, false, false, nullptr}),
    [](const testing::TestParamInfo<IconCase>& param) { return param.param.name; });

struct CatalogueCase {
    const char* name;
    const char* text;  // null: no default file
    const char* error;
};

TEST_F(Currencies, AMissingOrBrokenCatalogueIsLoggedAndLeavesNoCurrencies) {
    const CatalogueCase cases[] = {
        {"Missing", nullptr, "Vantor/currencies_params.json could not be read"},
        {"NotJson", "{\"defaultParams\": [", "Vantor/currencies_params.json: "},
        {"WrongType", R"({"defaultParams":[{"id":"currency_coin","initAmount":"many"}]})",
         "Vantor/currencies_params.json: at \"defaultParams[0].initAmount\""},
    };
    for (const CatalogueCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears away the previous round, its manager, log lines and file, so that the error count
        // belongs to this case alone. The first round has no manager to destroy, and remove just
        // returns false for a file that does not exist.
        if (CurrencyManager::instance) CurrencyManager::instance->element().Destroy();
        Frames(1);
        rt.log().ClearCaptured();
        std::filesystem::remove(folders.StreamingAssets() / "Vantor/currencies_params.json");
        auto& manager = Start(c.text);
        EXPECT_EQ(ErrorsContaining(c.error), 1u);
        EXPECT_TRUE(manager.Ids().empty());
        EXPECT_EQ(initializedRaised, 1) << "start-up goes on";
    }
}

TEST_F(Currencies, ARepeatedIdKeepsItsFirstEntry) {
    auto& manager = Start(R"({"defaultParams":[{"id":"currency_coin","initAmount":7},{"id":"currency_coin","initAmount":9}]})");
    EXPECT_EQ(manager.Ids(), std::vector<std::string>{"currency_coin"});
    // 7 is the first entry's amount; 9 would mean that the later one had replaced it.
    EXPECT_EQ(manager.Currency("currency_coin")->Amount(), 7);
    EXPECT_EQ(ErrorsContaining("lists the currency currency_coin twice"), 1u);
}

TEST_F(Currencies, TheShippedCatalogueGivesCoins) {
    const auto shipped = engine::ReadTextFile(std::string(VANTOR_SOURCE_DIR) + "/assets/StreamingAssets/Vantor/currencies_params.json");
    ASSERT_TRUE(shipped);
    auto& manager = Start(shipped->c_str());
    ASSERT_NE(manager.Currency("currency_coin"), nullptr);
    EXPECT_EQ(CountLevel(engine::LogLevel::Error), 0u);
}

TEST_F(Currencies, TheConnectorReportsDecreasesWhileEnabled) {
    StartAnalytics();
    auto& connector = rt.CreateElement("Connector").AddComponent<CurrenciesActionsConnector>();
    CurrencyGO coin("currency_coin", 120, 1);
    coin.SetAmount(80);
    coin.SetAmount(95);  // a rise is not reported
    connector.element().SetActive(false);
    coin.SetAmount(10);  // nor is anything while disabled
    const auto events = analytics->Events();
    // Of the three changes only 120 to 80 counts, hence the amount 40. The drop from 95 to 10
    // would have added a second event with 85.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "currency_used");
    const std::vector<engine::AnalyticsParameter> expected = {{"id", std::string("currency_coin")},
                                                              {"amount", int64_t{40}}};
    EXPECT_EQ(events[0].parameters, expected);
}

}  // namespace
