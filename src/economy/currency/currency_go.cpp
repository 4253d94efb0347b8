#include "economy/currency/currency_go.h"

#include <limits>

#include "platform/json/json.h"

namespace Vantor::Currency {

namespace {

// Absent amounts are told apart from stored zeros by this value, which no balance reaches.
constexpr int64_t kNoAmount = std::numeric_limits<int64_t>::min();

struct StoredCurrency {
    std::string Id;
    int64_t Amount = kNoAmount;
    int32_t LevelUnlock = 0;
};
ENGINE_JSON_RECORD(StoredCurrency, Id, Amount, LevelUnlock)

}  // namespace

void CurrencyGO::SetAmount(int64_t value) {
    if (value < amount && CurrencyConsumedAction.HasSubscribers()) CurrencyConsumedAction.Raise(id_, amount - value);
    amount = value;
}

std::string CurrencyGO::ToJson() const { return engine::ToJson(StoredCurrency{id_, amount, levelUnlock_}); }

CurrencyGO CurrencyGO::FromJson(std::string_view text) {
    auto stored = engine::FromJson<StoredCurrency>(text);
    // A record without its amount is as broken as one that does not parse.
    if (stored.Amount == kNoAmount) throw engine::JsonError("Amount", "missing");
    return CurrencyGO(std::move(stored.Id), stored.Amount, stored.LevelUnlock);
}

}  // namespace Vantor::Currency
