#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/event.h"

namespace Vantor::Currency {

// The live balance of one currency, handed out by CurrencyManager; also its stored form.
// Callers change Amount and then ask the manager to save. Not copyable: a copy would be a
// balance that no save ever sees.
class CurrencyGO {
public:
    // (currency id, amount consumed), raised by every decrease.
    static inline engine::Event<std::string, int64_t> CurrencyConsumedAction;

    CurrencyGO() = default;
    CurrencyGO(std::string id, int64_t startAmount, int32_t levelUnlock)
        : id_(std::move(id)), amount(startAmount), levelUnlock_(levelUnlock) {}
    CurrencyGO(CurrencyGO&&) = default;
    CurrencyGO& operator=(CurrencyGO&&) = default;
    CurrencyGO(const CurrencyGO&) = delete;
    CurrencyGO& operator=(const CurrencyGO&) = delete;

    const std::string& Id() const { return id_; }
    void SetId(std::string id) { id_ = std::move(id); }
    int64_t Amount() const { return amount; }
    // A lower value raises CurrencyConsumedAction (before it is stored) when someone listens.
    void SetAmount(int64_t value);
    int32_t LevelUnlock() const { return levelUnlock_; }
    void SetLevelUnlock(int32_t levelUnlock) { levelUnlock_ = levelUnlock; }

    // {"Id":…,"Amount":…,"LevelUnlock":…}
    std::string ToJson() const;
    // Throws engine::JsonError for a text that is no such record, also for one without "Amount".
    static CurrencyGO FromJson(std::string_view text);

private:
    std::string id_;
    int64_t amount = 0;
    int32_t levelUnlock_ = 0;
};

}  // namespace Vantor::Currency
