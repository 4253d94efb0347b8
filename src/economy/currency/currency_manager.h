#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "economy/currency/currencies_default_param_file.h"
#include "economy/currency/currency_go.h"
#include "framework/module/vantor_module.h"
#include "platform/render/sprite.h"

namespace Vantor::Currency {

// The currency catalogue and the player's balances. There is no action module: whoever earns
// or spends changes a balance record and then calls save().
class CurrencyManager : public VantorModule {
public:
    static inline CurrencyManager* instance = nullptr;
    // Raised after every save.
    static inline engine::Event<> CurrenciesSaved;

    CurrencyManager() { moduleType = ModuleType::Currencies; }

    // Reads the catalogue by the remote key "currencies_params", then each stored balance;
    // a currency with none (or a broken one) starts at its initAmount. Writes nothing.
    void Init() override;

    // The live balance; null, after an error line, for an id the catalogue lacks.
    CurrencyGO* Currency(std::string_view key);
    const CurrencyGO* Currency(std::string_view key) const;
    // Null, after an error line, for an id without an icon entry. A path that names no
    // picture has an entry, with no sprite.
    engine::SpritePtr CurrencyIcon(std::string_view key) const;
    engine::SpritePtr CurrencyShopIcon(std::string_view key) const;

    // Stores every balance, saves the store, then raises CurrenciesSaved.
    void save();

    const CurrenciesDefaultParamFile& CurrencyParams() const { return currencyParams_; }
    // Catalogue order.
    const std::vector<std::string>& Ids() const { return ids_; }

protected:
    void Awake() override { ClaimInstance(instance); }
    void OnDestroy() override { ReleaseInstance(instance); }

private:
    // Node-based, so the records handed out stay where they are.
    std::map<std::string, CurrencyGO, std::less<>> currenciesDict;
    std::map<std::string, engine::SpritePtr, std::less<>> currencyIconsDict;
    std::map<std::string, engine::SpritePtr, std::less<>> currencyShopScreenIconsDict;
    CurrenciesDefaultParamFile currencyParams_;
    std::vector<std::string> ids_;
};

}  // namespace Vantor::Currency
