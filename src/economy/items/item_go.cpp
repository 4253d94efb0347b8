#include "economy/items/item_go.h"

#include <limits>

#include "platform/json/json.h"

namespace Vantor::Item {

namespace {

// Absent counts are told apart from stored zeros by this value, which no count reaches.
constexpr int64_t kNoAmount = std::numeric_limits<int64_t>::min();

struct StoredItem {
    std::string Id;
    std::string Type;
    int64_t Amount = kNoAmount;
    int32_t LevelUnlock = 0;
    std::string ItemValueCurrency;
    int64_t ItemValueAmount = 0;
};
ENGINE_JSON_RECORD(StoredItem, Id, Type, Amount, LevelUnlock, ItemValueCurrency, ItemValueAmount)

}  // namespace

void ItemGO::SetAmount(int64_t value) {
    if (value < amount && ItemConsumedAction.HasSubscribers()) ItemConsumedAction.Raise(id_, amount - value);
    amount = value;
}

std::string ItemGO::ToJson() const {
    return engine::ToJson(StoredItem{id_, type_, amount, levelUnlock_, itemValueCurrency_, itemValueAmount_});
}

ItemGO ItemGO::FromJson(std::string_view text) {
    auto stored = engine::FromJson<StoredItem>(text);
    // A record without its count is as broken as one that does not parse.
    if (stored.Amount == kNoAmount) throw engine::JsonError("Amount", "missing");
    ItemGO item;
    item.amount = stored.Amount;
    item.id_ = std::move(stored.Id);
    item.type_ = std::move(stored.Type);
    item.levelUnlock_ = stored.LevelUnlock;
    item.itemValueCurrency_ = std::move(stored.ItemValueCurrency);
    item.itemValueAmount_ = stored.ItemValueAmount;
    return item;
}

}  // namespace Vantor::Item
