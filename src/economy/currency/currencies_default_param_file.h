#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/json/json.h"

namespace Vantor::Currency {

// One currency of the catalogue.
struct CurrenciesDefaultParam {
    std::string id;
    std::string icon;            // resource path
    std::string shopScreenIcon;  // resource path
    int32_t initAmount = 0;      // the balance of a player who has none stored
    int32_t levelUnlock = 0;
};
ENGINE_JSON_RECORD(CurrenciesDefaultParam, id, icon, shopScreenIcon, initAmount, levelUnlock)

// The parameter file under the remote key "currencies_params".
struct CurrenciesDefaultParamFile {
    std::vector<CurrenciesDefaultParam> defaultParams;
};
ENGINE_JSON_RECORD(CurrenciesDefaultParamFile, defaultParams)

}  // namespace Vantor::Currency
