#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "economy/items/item_go.h"
#include "economy/items/items_default_param_file.h"
#include "framework/module/vantor_module.h"
#include "platform/render/sprite.h"

namespace Vantor::Item {

// The item catalogue and the player's counts. Callers change a count on its record and then
// call Save().
class ItemManager : public VantorModule {
public:
    static inline ItemManager* instance = nullptr;

    ItemManager() { moduleType = ModuleType::Items; }

    // Reads the catalogue by the remote key "items_params", then each stored count; an item
    // with none (or a broken one) starts at its initAmount. Everything but the count comes
    // from the catalogue. Writes nothing.
    void Init() override;

    // The live record; null for an id the catalogue lacks.
    ItemGO* Item(std::string_view id);
    const ItemGO* Item(std::string_view id) const;
    // Null for an id whose path was empty, or whose path names no picture.
    engine::SpritePtr ItemIcon(std::string_view id) const;
    engine::SpritePtr ItemShopScreenIcon(std::string_view id) const;
    engine::SpritePtr BuyPowerupPopupIcon(std::string_view id) const;

    // Stores every record and saves the store.
    void Save();

    const ItemsDefaultParamFile& ItemParams() const { return itemParams_; }
    // Catalogue order.
    const std::vector<std::string>& Ids() const { return ids_; }

protected:
    void Awake() override { ClaimInstance(instance); }
    void OnDestroy() override { ReleaseInstance(instance); }

private:
    using SpriteMap = std::map<std::string, engine::SpritePtr, std::less<>>;

    std::vector<std::string> ids_;
    // Node-based, so the records handed out stay where they are.
    std::map<std::string, ItemGO, std::less<>> itemsDict;
    SpriteMap itemIconsDict;
    SpriteMap itemShopScreenIconsDict;
    SpriteMap purchasePopupIconsDict;
    ItemsDefaultParamFile itemParams_;
};

}  // namespace Vantor::Item
