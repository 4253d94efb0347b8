#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "framework/module/vantor_module.h"
#include "platform/services/analytics_services.h"

namespace Vantor::Firebase {

// A value of an event's parameter dictionary. Only the first five kinds become parameters;
// the others (a boolean, a character) are left out of the event, as callers pass enumerations
// by their names.
using AnalyticsValue = std::variant<int32_t, std::string, int64_t, double, float, bool, char>;

// Parameter name to value, in the order the entries were added.
class ParamsDict {
public:
    ParamsDict& Add(std::string name, AnalyticsValue value) {
        entries_.emplace_back(std::move(name), std::move(value));
        return *this;
    }
    void Clear() { entries_.clear(); }
    const std::vector<std::pair<std::string, AnalyticsValue>>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }

private:
    std::vector<std::pair<std::string, AnalyticsValue>> entries_;
};

// The one sink of every analytics event.
class FirebaseAnalyticsManager : public VantorModule {
public:
    static inline FirebaseAnalyticsManager* instance = nullptr;

    std::vector<engine::AnalyticsParameter> paramsList;

    void Init() override;
    void LogEvent(const std::string& eventId, const ParamsDict& paramsDict);
    // Through the shared instance, for callers with nothing to do when there is none.
    static void Log(const std::string& eventId, const ParamsDict& paramsDict = {}) {
        if (instance) instance->LogEvent(eventId, paramsDict);
    }

protected:
    void Awake() override;
    void OnDestroy() override;
};

// Adds "reward_<i>_id", "reward_<i>_type" and "reward_<i>_amount" for each reward, numbered
// from 1 in list order. `Reward` has `id`, an amount and a type name.
struct RewardParam {
    std::string id;
    std::string type;  // "Currency", "Item", "Lives"
    int64_t amount = 0;
};
void AddRewardParams(ParamsDict& dict, const std::vector<RewardParam>& rewards);

}  // namespace Vantor::Firebase
