/*
 * Runs an item purchase as a chain of popups and reports the outcome through the caller's
 * callback. BuyItem() first checks the item, its currency and the buy popup, then opens that popup
 * at once or, when the balance is short, after the coin purchase popup. Balances are only read
 * here; the buy popup receives the callback and gives the final answer.
 */
#include "economy/items/item_actions_manager.h"

#include <memory>
#include <utility>

#include "economy/currency/currency_manager.h"
#include "economy/items/item_manager.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "screens/popups/popup_template.h"

namespace Vantor::Item {

namespace {

// Where the flow's popups open. The screen may be gone by the time the coin purchase ends.
struct PopupSpot {
    engine::Ref<engine::Element> parent;
    std::string sortingLayer;
    int sortingOrder = 0;

    // Null when the parent element no longer exists, which the caller must turn into an answer.
    engine::Element* Open(const engine::Template& popup) const {
        engine::Element* at = parent.get();
        if (!at) return nullptr;
        return &OpenPopup(popup, *at, sortingLayer, sortingOrder);
    }
};

// A popup needs both its template and its start function, because the start function is what hands
// it the callback.
bool Ready(const engine::Template& popup, bool hasInit, const char* name) {
    if (popup.build && hasInit) return true;
    engine::LogError(std::string("Error: ItemActionsManager has no ") + name);
    return false;
}

}  // namespace

void ItemActionsManager::Init() {
    engine::LogInfo("Item Actions Manager inicializado");
    ReportInitialized();
}

namespace {
// Looks the item and the currency up again by id, because the coin popup answers later and
// pointers found before it may be stale. A missing manager, item or currency counts as not
// affordable.
bool CanAfford(const std::string& itemId) {
    const ItemGO* item = ItemManager::instance ? ItemManager::instance->Item(itemId) : nullptr;
    auto* currencies = Currency::CurrencyManager::instance;
    const Currency::CurrencyGO* currency = item && currencies ? currencies->Currency(item->ItemValueCurrency()) : nullptr;
    return currency && currency->Amount() >= item->ItemValueAmount();
}
}  // namespace

void ItemActionsManager::BuyItem(const std::string& itemId, ResultAction resultAction, engine::Element& popupParent,
                                 const std::string& popupSortingLayer, int popupSortingOrder) {
    // Holds resultAction by reference, so it serves only the early exits, before resultAction is
    // moved away.
    auto answer = [&resultAction](bool bought) {
        if (resultAction) resultAction(bought);
    };
    const ItemGO* item = ItemManager::instance ? ItemManager::instance->Item(itemId) : nullptr;
    if (!item) {
        engine::LogError("Error: Item " + itemId + " no existe");
        answer(false);
        return;
    }
    Currency::CurrencyManager* currencies = Currency::CurrencyManager::instance;
    const Currency::CurrencyGO* currency = currencies ? currencies->Currency(item->ItemValueCurrency()) : nullptr;
    // The buy popup is checked even when coins must be bought first, so no coin purchase starts
    // toward a popup that was not set.
    if (!currency || !Ready(buyPowerupPopupPrefab, bool(initBuyPowerupPopup), "buy power-up popup")) {
        answer(false);
        return;
    }

    // Copies of the template and its start: the flow may outlive a change of these fields.
    const PopupSpot spot{engine::Ref<engine::Element>(popupParent), popupSortingLayer, popupSortingOrder};
    auto openBuyPopup = [spot, itemId, popup = buyPowerupPopupPrefab, init = initBuyPowerupPopup](
                            ResultAction action) {
        engine::Element* opened = spot.Open(popup);
        if (!opened) {
            // The screen that asked has gone meanwhile: nothing was bought.
            if (action) action(false);
            return;
        }
        init(*opened, itemId, std::move(action));
    };

    // A balance equal to the price is enough: with a price of 100, 100 opens the buy popup and 99
    // leads to the coin purchase.
    if (currency->Amount() >= item->ItemValueAmount()) {
        openBuyPopup(std::move(resultAction));
        return;
    }
    if (!Ready(purchaseCoinsPopupPrefab, bool(initPurchaseCoinsPopup), "coin purchase popup")) {
        answer(false);
        return;
    }
    engine::Element* coins = spot.Open(purchaseCoinsPopupPrefab);
    // The coins bought may still fall short of the price.
    initPurchaseCoinsPopup(*coins, [openBuyPopup, itemId, resultAction = std::move(resultAction)](bool purchased) {
        // With a price of 100 and a balance of 40, buying 50 coins gives 90 and answers false;
        // buying 60 opens the buy popup.
        if (purchased && CanAfford(itemId)) openBuyPopup(resultAction);
        else if (resultAction) resultAction(false);
    });
}

}  // namespace Vantor::Item
