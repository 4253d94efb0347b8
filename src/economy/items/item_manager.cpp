/*
 * Builds one live record per catalogue item and answers lookups by id from maps. Init() joins two
 * sources: the count comes from the settings store, the type, unlock level and price from the
 * catalogue. Save() writes the records back under the same keys that Init() reads, so both must
 * keep using the same key format.
 */
#include "economy/items/item_manager.h"

#include <utility>

#include "framework/params/data_default_params_helper.h"
#include "framework/params/remote_config_params.h"
#include "framework/params/vantor_editor_prefs.h"
#include "platform/core/log.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/canvas.h"

namespace Vantor::Item {

namespace {

// A catalogue that cannot be read gives an empty one after an error line, so Init() still
// completes, with no items.
ItemsDefaultParamFile ReadCatalogue() {
    try {
        return DataDefaultParamsHelper::GetRemoteParam<ItemsDefaultParamFile>(RemoteConfigParams::key_items_params,
                                                                              RemoteConfigParams::file_items_params);
    } catch (const engine::JsonError& e) {
        engine::LogError(std::string(RemoteConfigParams::file_items_params) + ": " + e.what());
    } catch (const std::exception& e) {
        engine::LogError(e.what());
    }
    return {};
}

// Uses find() because operator[] would insert an entry and does not work on a const map.
engine::SpritePtr FindSprite(const std::map<std::string, engine::SpritePtr, std::less<>>& icons, std::string_view id) {
    auto it = icons.find(id);
    return it == icons.end() ? nullptr : it->second;
}

}  // namespace

void ItemManager::Init() {
    itemParams_ = ReadCatalogue();
    // Everything is rebuilt from empty, so a repeated Init() adds no duplicates. Clearing
    // itemsDict destroys its records: a pointer obtained from Item() earlier must not be used
    // afterwards.
    ids_.clear();
    ids_.reserve(itemParams_.items.size());
    itemsDict.clear();
    itemIconsDict.clear();
    itemShopScreenIconsDict.clear();
    purchasePopupIconsDict.clear();

    auto* store = runtime().TryGet<engine::SettingsStore>();
    auto& canvas = engine::ui::CanvasSystem::Of(runtime());
    for (const ItemsDefaultParam& entry : itemParams_.items) {
        // Checked before the id is added to ids_, so ids_ and itemsDict hold the same ids, without
        // repeats.
        if (itemsDict.contains(entry.id)) {
            engine::LogError("Error: " + std::string(RemoteConfigParams::file_items_params) + " lists the item " +
                             entry.id + " twice; the first entry is used");
            continue;
        }
        ids_.push_back(entry.id);

        const std::string key = VantorEditorPrefs::Format(VantorEditorPrefs::items_key_item_data, entry.id);
        ItemGO item;
        // Set only after FromJson() has returned; when it throws, the item falls through to its
        // initial count.
        bool loaded = false;
        if (store && store->HasKey(key)) {
            try {
                item = ItemGO::FromJson(store->GetString(key));
                loaded = true;
            } catch (const std::exception& e) {
                engine::LogError("Error al parsear dato de Item: " + entry.id + " ## " + e.what());
            }
        }
        // The constructor sets the count directly, without SetAmount(), so loading raises no
        // ItemConsumedAction.
        if (!loaded) item = ItemGO(entry.id, entry.initAmount);
        // Only the count is the player's; the key names the item, and the rest is the catalogue's.
        item.SetId(entry.id);
        // If the store holds a count of 3 and a price of 50 while the catalogue now says 80, the
        // record becomes 3 items at 80.
        item.SetType(entry.type);
        item.SetLevelUnlock(entry.unlockLevel);
        item.SetItemValueCurrency(entry.currencyValue);
        item.SetItemValueAmount(entry.amountValue);
        itemsDict.emplace(entry.id, std::move(item));

        // The pairs hold references, so the loop fills the member maps themselves and can tell
        // them apart by address.
        const std::pair<const std::string&, SpriteMap&> icons[] = {
            {entry.icon, itemIconsDict},
            {entry.shopScreenIcon, itemShopScreenIconsDict},
            {entry.purchasePopupIcon, purchasePopupIconsDict},
        };
        for (const auto& [path, map] : icons) {
            // An empty path adds no entry, and the icon getters then return null.
            if (!path.empty()) map[entry.id] = canvas.LoadSprite(path);
            else if (&map == &purchasePopupIconsDict)
                engine::LogWarning("Warning: Item " + path + " doesn't have an icon");
            else
                engine::LogWarning("Warning: Item " + path + " doesn´t have an icon");
        }
    }
    engine::LogInfo("Item Manager inicializado");
    ReportInitialized();
}

// as_const selects the const overload; without it this method would call itself forever. The
// const_cast is valid because this object is not const here.
ItemGO* ItemManager::Item(std::string_view id) { return const_cast<ItemGO*>(std::as_const(*this).Item(id)); }

const ItemGO* ItemManager::Item(std::string_view id) const {
    auto it = itemsDict.find(id);
    return it == itemsDict.end() ? nullptr : &it->second;
}

engine::SpritePtr ItemManager::ItemIcon(std::string_view id) const { return FindSprite(itemIconsDict, id); }
engine::SpritePtr ItemManager::ItemShopScreenIcon(std::string_view id) const {
    return FindSprite(itemShopScreenIconsDict, id);
}
engine::SpritePtr ItemManager::BuyPowerupPopupIcon(std::string_view id) const {
    return FindSprite(purchasePopupIconsDict, id);
}

// Without a settings store nothing is written. A stored record that Init() could not parse stays
// in the store until this call replaces it.
void ItemManager::Save() {
    auto* store = runtime().TryGet<engine::SettingsStore>();
    if (!store) return;
    for (const auto& [id, item] : itemsDict)
        store->SetString(VantorEditorPrefs::Format(VantorEditorPrefs::items_key_item_data, id), item.ToJson());
    store->Save();
}

}  // namespace Vantor::Item
