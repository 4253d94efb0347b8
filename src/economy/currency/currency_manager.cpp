/*
 * Builds the live balances from the currency catalogue and the settings store, and writes them
 * back on request. Init takes each entry's stored record, or else its starting amount, and loads
 * its pictures into dictionaries keyed by the same id. Callers then change a balance through the
 * pointer from Currency and call save, because the change alone stays in memory.
 */
#include "economy/currency/currency_manager.h"

#include <utility>

#include "framework/params/data_default_params_helper.h"
#include "framework/params/remote_config_params.h"
#include "framework/params/vantor_editor_prefs.h"
#include "platform/core/log.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/canvas.h"

namespace Vantor::Currency {

namespace {

// A catalogue that cannot be read is logged and replaced by an empty one, so Init still finishes,
// with no currencies.
CurrenciesDefaultParamFile ReadCatalogue() {
    try {
        return DataDefaultParamsHelper::GetRemoteParam<CurrenciesDefaultParamFile>(
            RemoteConfigParams::key_currencies_params, RemoteConfigParams::file_currencies_params);
    } catch (const engine::JsonError& e) {
        engine::LogError(std::string(RemoteConfigParams::file_currencies_params) + ": " + e.what());
    } catch (const std::exception& e) {
        engine::LogError(e.what());
    }
    return {};
}

engine::SpritePtr FindSprite(const std::map<std::string, engine::SpritePtr, std::less<>>& icons,
                             std::string_view key) {
    if (auto it = icons.find(key); it != icons.end()) return it->second;
    engine::LogError("Error: Icono de Currency " + std::string(key) + " no existe");
    return nullptr;
}

}  // namespace

void CurrencyManager::Init() {
    currencyParams_ = ReadCatalogue();
    // The dictionary owns the balances: running Init again ends the life of every object handed
    // out by Currency and drops unsaved changes.
    currenciesDict.clear();
    currencyIconsDict.clear();
    currencyShopScreenIconsDict.clear();
    ids_.clear();
    ids_.reserve(currencyParams_.defaultParams.size());

    auto* store = runtime().TryGet<engine::SettingsStore>();
    auto& canvas = engine::ui::CanvasSystem::Of(runtime());
    for (const CurrenciesDefaultParam& entry : currencyParams_.defaultParams) {
        // Checked before anything is added, so ids_ keeps catalogue order without repeats.
        if (currenciesDict.contains(entry.id)) {
            engine::LogError("Error: " + std::string(RemoteConfigParams::file_currencies_params) +
                             " lists the currency " + entry.id + " twice; the first entry is used");
            continue;
        }
        ids_.push_back(entry.id);

        const std::string key = VantorEditorPrefs::Format(VantorEditorPrefs::currencies_key_currency_data, entry.id);
        bool loaded = false;
        if (store && store->HasKey(key)) {
            try {
                CurrencyGO stored = CurrencyGO::FromJson(store->GetString(key));
                // The key names the currency; an edited "Id" inside must not move the balance elsewhere.
                stored.SetId(entry.id);
                // The unlock level comes from the catalogue, so a changed one also reaches players
                // with a stored record.
                stored.SetLevelUnlock(entry.levelUnlock);
                currenciesDict.emplace(entry.id, std::move(stored));
                // Set last, so an exception while reading the record leads to the starting amount
                // below.
                loaded = true;
            } catch (const std::exception& e) {
                engine::LogError("Error al parsear dato de Currency: " + entry.id + " ## " + e.what());
            }
        }
        // With an initAmount of 50, a stored 0 stays 0; a missing store, missing key or broken
        // record gives 50.
        if (!loaded) currenciesDict.emplace(entry.id, CurrencyGO(entry.id, entry.initAmount, entry.levelUnlock));

        // A path naming no picture gives an entry without a sprite, as the engine reports no failure.
        if (!entry.icon.empty()) currencyIconsDict[entry.id] = canvas.LoadSprite(entry.icon);
        if (!entry.shopScreenIcon.empty())
            currencyShopScreenIconsDict[entry.id] = canvas.LoadSprite(entry.shopScreenIcon);
        else
            engine::LogWarning("Warning: Currency " + entry.icon + " doesn´t have an icon");
    }
    engine::LogInfo("Currency Manager inicializado");
    ReportInitialized();
}

CurrencyGO* CurrencyManager::Currency(std::string_view key) {
    // The cast only removes the const added by as_const, as this object is not const here.
    return const_cast<CurrencyGO*>(std::as_const(*this).Currency(key));
}

const CurrencyGO* CurrencyManager::Currency(std::string_view key) const {
    if (auto it = currenciesDict.find(key); it != currenciesDict.end()) return &it->second;
    engine::LogError("Error: Currency " + std::string(key) + " no existe");
    return nullptr;
}

engine::SpritePtr CurrencyManager::CurrencyIcon(std::string_view key) const { return FindSprite(currencyIconsDict, key); }

engine::SpritePtr CurrencyManager::CurrencyShopIcon(std::string_view key) const {
    return FindSprite(currencyShopScreenIconsDict, key);
}

void CurrencyManager::save() {
    if (auto* store = runtime().TryGet<engine::SettingsStore>()) {
        // Every currency is written, even an untouched one, so from then on its stored amount wins
        // over a new initAmount. A record that failed to parse is overwritten too.
        for (const auto& [id, currency] : currenciesDict)
            store->SetString(VantorEditorPrefs::Format(VantorEditorPrefs::currencies_key_currency_data, id),
                             currency.ToJson());
        store->Save();
    }
    // Raised even when there is no store, so it does not prove that anything was written.
    CurrenciesSaved.Raise();
}

}  // namespace Vantor::Currency
