/*
 * Sells one item from a popup. Init fills in the icon, price and title and connects the two
 * buttons; a purchase takes the price from the currency, adds one item and saves both managers.
 * Either button ends in Close, which lets only the first answer through to the callback. The
 * balance is not compared with the price here, so the opener must have done that.
 */
#include "popups/buy_powerup/buy_powerup_popup_manager.h"

#include "economy/currency/currency_manager.h"
#include "economy/items/item_manager.h"
#include "platform/core/utf.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "presentation/language/language_action_manager.h"
#include "screens/popups/popup_manager.h"

namespace Vantor::Item {

void BuyPowerupPopupManager::Init(const std::string& itemId, std::function<void(bool)> action) {
    itemId_ = itemId;
    action_ = std::move(action);
    auto* items = ItemManager::instance;
    auto* currencies = Currency::CurrencyManager::instance;
    const ItemGO* item = items ? items->Item(itemId) : nullptr;
    if (itemIconImage && items) itemIconImage->SetSprite(items->BuyPowerupPopupIcon(itemId));
    if (item) {
        if (currencyIconImage && currencies) currencyIconImage->SetSprite(currencies->CurrencyIcon(item->ItemValueCurrency()));
        if (currencyAmountText) currencyAmountText->SetText(std::to_string(item->ItemValueAmount()));
    }
    if (titleText) {
        const auto title = Language::LanguageActionManager::Text("items", "item." + itemId);
        // Upper-casing works on UTF-16, hence the conversion there and back. Without a translation
        // the raw item id becomes the title.
        titleText->SetText(engine::Utf16ToUtf8(engine::ToUpperLatin(engine::Utf8ToUtf16(title.value_or(itemId)))));
    }
    if (closePopupButton) closePopupButton->AddListener([this] { Close(false); });
    if (purchaseButton)
        purchaseButton->AddListener([this] {
            // Close ignores a second answer too, but only after the charge, so a repeated tap has
            // to stop here.
            if (answered_) return;
            auto* itemsNow = ItemManager::instance;
            auto* currenciesNow = Currency::CurrencyManager::instance;
            ItemGO* bought = itemsNow ? itemsNow->Item(itemId_) : nullptr;
            auto* currency = bought && currenciesNow ? currenciesNow->Currency(bought->ItemValueCurrency()) : nullptr;
            // With a balance of 120 and a price of 50 this leaves 70 and one more item; if either
            // lookup fails nothing changes and the answer is false.
            if (bought && currency) {
                currency->SetAmount(currency->Amount() - bought->ItemValueAmount());
                bought->SetAmount(bought->Amount() + 1);
                currenciesNow->save();
                itemsNow->Save();
            }
            Close(bought && currency);
        });
}

void BuyPowerupPopupManager::Close(bool bought) {
    if (answered_) return;
    answered_ = true;
    auto action = action_;
    // Captures copies instead of this, so the answer does not need the popup to exist when it
    // runs.
    auto answer = [action, bought] {
        if (action) action(bought);
    };
    if (popupManager) popupManager->ClosePopup(answer);
    else answer();
}

}  // namespace Vantor::Item
