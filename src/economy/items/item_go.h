#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/event.h"

namespace Vantor::Item {

// The live count of one item, handed out by ItemManager; also its stored form. Callers change
// Amount and then ask the manager to save. Not copyable: a copy would be a count that no save
// ever sees.
class ItemGO {
public:
    // (item id, amount consumed), raised by every decrease.
    static inline engine::Event<std::string, int64_t> ItemConsumedAction;

    ItemGO() = default;
    ItemGO(std::string id, int64_t startAmount) : amount(startAmount), id_(std::move(id)) {}
    ItemGO(ItemGO&&) = default;
    ItemGO& operator=(ItemGO&&) = default;
    ItemGO(const ItemGO&) = delete;
    ItemGO& operator=(const ItemGO&) = delete;

    int64_t Amount() const { return amount; }
    // A lower value raises ItemConsumedAction (before it is stored) when someone listens.
    void SetAmount(int64_t value);

    const std::string& Id() const { return id_; }
    void SetId(std::string id) { id_ = std::move(id); }
    const std::string& Type() const { return type_; }
    void SetType(std::string type) { type_ = std::move(type); }
    int32_t LevelUnlock() const { return levelUnlock_; }
    void SetLevelUnlock(int32_t level) { levelUnlock_ = level; }
    // The price: a currency id and an amount of it.
    const std::string& ItemValueCurrency() const { return itemValueCurrency_; }
    void SetItemValueCurrency(std::string currency) { itemValueCurrency_ = std::move(currency); }
    int64_t ItemValueAmount() const { return itemValueAmount_; }
    void SetItemValueAmount(int64_t price) { itemValueAmount_ = price; }

    // {"Id","Type","Amount","LevelUnlock","ItemValueCurrency","ItemValueAmount"}
    std::string ToJson() const;
    // Throws engine::JsonError for a text that is no such record, also for one without "Amount".
    static ItemGO FromJson(std::string_view text);

private:
    int64_t amount = 0;
    std::string id_;
    std::string type_;
    int32_t levelUnlock_ = 0;
    std::string itemValueCurrency_;
    int64_t itemValueAmount_ = 0;
};

}  // namespace Vantor::Item
