/*
 * Supplies parameter texts with known amounts and a fixture that starts the currency, item, level
 * data and level action modules on top of the economy fixture. Each start method that has a
 * parameter file puts it in the asset folder before calling Init on the module, and keeps a
 * pointer to that module for the tests. StartAll goes from the economy through the level data to
 * the actions, while a test that needs less can call the single steps itself. The balance readers
 * work only once the economy has been started.
 */
#pragma once

#include <string>
#include <string_view>

#include "economy/currency/currency_manager.h"
#include "economy/currency/economy_fixture.h"
#include "economy/items/item_manager.h"
#include "levels/level_actions_manager.h"
#include "levels/level_manager.h"

namespace levels_test {

// Ten levels. Level 3 pays 30 coins and a hint; level 5 names a currency the catalogue lacks
// before its 5 coins; level 6 pays only for a score of 100; every other level pays 10 coins.
// The list holds ten entries although maxLevels is 12, so levels 11 and 12 have no settings.
inline constexpr const char* kLevelsParams = R"({
    "maxLevels": 12, "hasStars": true, "starsParamId": "stars", "totalStars": 3,
    "starSpriteParams": [{"lockedSprite": "Icons/star_locked", "unlockedSprite": "Icons/star_unlocked"},
                         {"lockedSprite": "Icons/star_locked", "unlockedSprite": "Icons/star_unlocked"},
                         {"lockedSprite": "Icons/star_locked", "unlockedSprite": "Icons/star_unlocked"}],
    "levels": [
        {"rewardSets": [{"condition": {"type": 0}, "rewards": [{"type": 0, "id": "currency_coin", "amount": 10}]}]},
        {"rewardSets": [{"condition": {"type": 0}, "rewards": [{"type": 0, "id": "currency_coin", "amount": 10}]}]},
        {"rewardSets": [{"condition": {"type": 0}, "rewards": [{"type": 0, "id": "currency_coin", "amount": 30},
                                                              {"type": 1, "id": "item_hint", "amount": 1}]}]},
        {"rewardSets": [{"condition": {"type": 0}, "rewards": [{"type": 0, "id": "currency_coin", "amount": 10}]}]},
        {"rewardSets": [{"condition": {"type": 0}, "rewards": [{"type": 0, "id": "currency_gem", "amount": 7},
                                                              {"type": 0, "id": "currency_coin", "amount": 5}]}]},
        {"rewardSets": [{"condition": {"type": 1, "value": 100}, "rewards": [{"type": 0, "id": "currency_coin", "amount": 50}]}]},
        {"rewardSets": [{"condition": {"type": 0}, "rewards": [{"type": 0, "id": "currency_coin", "amount": 10}]}]},
        {"rewardSets": [{"condition": {"type": 0}, "rewards": [{"type": 0, "id": "currency_coin", "amount": 10}]}]},
        {"rewardSets": [{"condition": {"type": 0}, "rewards": [{"type": 0, "id": "currency_coin", "amount": 10}]}]},
        {"rewardSets": [{"condition": {"type": 0}, "rewards": [{"type": 0, "id": "currency_coin", "amount": 10}]}]}
    ]
})";

// The balance begins at 100, so expected sums count from there: a reward of 50 coins leaves 150.
inline constexpr const char* kCurrencies =
    R"({"defaultParams": [{"id": "currency_coin", "icon": "Icons/coin", "shopScreenIcon": "Icons/coin_shop", "initAmount": 100}]})";
// Hints begin at 0, so the amount a test reads is exactly what was granted.
inline constexpr const char* kItems =
    R"({"itemTypes": ["booster"], "items": [{"id": "item_hint", "icon": "Icons/item_hint", "shopScreenIcon": "Icons/item_hint_shop",
        "purchasePopupIcon": "Icons/item_hint_popup", "type": "booster", "initAmount": 0}]})";

// A level file whose star parameter holds `stars` (none when empty).
inline std::string LevelFile(std::string_view stars, std::string_view objectives = "[]") {
    // With stars "2" this gives [{"id": "stars", "initValue": "2"}]; with empty stars the list has
    // no entry at all. The text goes in unescaped, so it must not contain quotes or backslashes.
    std::string params =
        stars.empty() ? "[]" : R"([{"id": "stars", "initValue": ")" + std::string(stars) + R"("}])";
    // The objectives are pasted in as raw JSON, so a caller passes a whole array. The level number
    // stays 1 whichever file name the text is later stored under.
    return R"({"levelParams": )" + params + R"(, "levelObjectives": )" + std::string(objectives) +
           R"(, "boards": [], "levelNumber": 1, "editorCurrBoard": 0})";
}

// The level modules on the economy modules, each with its parameter file in the asset folder.
class LevelsTest : public economy_test::EconomyTest {
  protected:
    // Needed before Coins or Hints is called, since both follow the pointers set here.
    void StartEconomy() {
        Asset("Vantor/currencies_params.json", kCurrencies);
        Asset("Vantor/items_params.json", kItems);
        currencies = &AddModule<Vantor::Currency::CurrencyManager>("CurrencyManager");
        currencies->Init();
        items = &AddModule<Vantor::Item::ItemManager>("ItemManager");
        items->Init();
    }
    // A test can pass its own parameter text to try other levels or broken input; the returned
    // reference is the same module that data points to.
    Vantor::Level::LevelManager& StartData(std::string_view params = kLevelsParams) {
        Asset("Vantor/levels_params.json", params);
        data = &AddModule<Vantor::Level::LevelManager>("LevelManager");
        data->Init();
        return *data;
    }
    // Places no file of its own. A test that wants special parameters has to put them in the asset
    // folder before the module concerned is started.
    Vantor::Level::LevelActionsManager& StartActions() {
        actions = &AddModule<Vantor::Level::LevelActionsManager>("LevelActionsManager");
        actions->Init();
        return *actions;
    }
    // Economy, data and actions, with nothing to download.
    void StartAll() {
        StartEconomy();
        StartData();
        StartActions();
    }

    // Dereferences the looked-up currency without a check, so the currency parameters in use must
    // contain currency_coin.
    int64_t Coins() const { return currencies->Currency("currency_coin")->Amount(); }
    int64_t Hints() const { return items->Item("item_hint")->Amount(); }

    // These only refer to the modules and don't own them. Each stays null until its start method
    // has run, so a test that skips a step must not use that pointer.
    Vantor::Currency::CurrencyManager* currencies = nullptr;
    Vantor::Item::ItemManager* items = nullptr;
    Vantor::Level::LevelManager* data = nullptr;
    Vantor::Level::LevelActionsManager* actions = nullptr;
};

}  // namespace levels_test
