#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/json/json.h"

namespace Vantor::Item {

// One item of the catalogue. Paths are resource paths.
struct ItemsDefaultParam {
    std::string id;
    std::string icon;
    std::string shopScreenIcon;
    std::string purchasePopupIcon;  // shown in the buy power-up popup
    std::string type;               // one of itemTypes
    int32_t initAmount = 0;         // the count of a player who has none stored
    int32_t unlockLevel = 0;
    std::string currencyValue;      // the currency the item is bought with
    int32_t amountValue = 0;        // its price in that currency
};
ENGINE_JSON_RECORD(ItemsDefaultParam, id, icon, shopScreenIcon, purchasePopupIcon, type, initAmount, unlockLevel,
                   currencyValue, amountValue)

// The parameter file under the remote key "items_params".
struct ItemsDefaultParamFile {
    std::vector<std::string> itemTypes;
    std::vector<ItemsDefaultParam> items;
};
ENGINE_JSON_RECORD(ItemsDefaultParamFile, itemTypes, items)

}  // namespace Vantor::Item
