/*
 * Turns an event's named values into the parameter types of the analytics service and sends them.
 * Callers mostly need just the static Log, which does nothing without an instance; LogEvent then
 * rebuilds the shared parameter list and passes it on if the service exists.
 */
#include "presentation/analytics/firebase_analytics_manager.h"

#include "framework/firebase/firebase_core_manager.h"

namespace Vantor::Firebase {

void FirebaseAnalyticsManager::Awake() { ClaimInstance(instance); }

void FirebaseAnalyticsManager::OnDestroy() {
    ReleaseInstance(instance);
}

void FirebaseAnalyticsManager::Init() {
    engine::LogInfo("Firebase Analytics inicializado");
    ReportInitialized();
}

void FirebaseAnalyticsManager::LogEvent(const std::string& eventId, const ParamsDict& paramsDict) {
    // Events before (or without) the cloud services are dropped, not kept for later.
    if (!FirebaseCoreManager::ServicesAvailable()) return;
    paramsList.clear();
    for (const auto& [name, value] : paramsDict.entries()) {
        // 32-bit integers are widened to 64 bits and floats to doubles. A bool or char matches no
        // branch, so its name is left out too.
        if (auto* i = std::get_if<int32_t>(&value)) paramsList.push_back({name, static_cast<int64_t>(*i)});
        else if (auto* s = std::get_if<std::string>(&value)) paramsList.push_back({name, *s});
        else if (auto* l = std::get_if<int64_t>(&value)) paramsList.push_back({name, *l});
        else if (auto* d = std::get_if<double>(&value)) paramsList.push_back({name, *d});
        else if (auto* f = std::get_if<float>(&value)) paramsList.push_back({name, static_cast<double>(*f)});
    }
    if (auto* service = runtime().TryGet<engine::AnalyticsService>()) service->LogEvent(eventId, paramsList);
}

void AddRewardParams(ParamsDict& dict, const std::vector<RewardParam>& rewards) {
    for (size_t i = 0; i < rewards.size(); ++i) {
        // The index is raised by one for the name: the first reward gives reward_1_id,
        // reward_1_type and reward_1_amount. An empty list adds nothing.
        const std::string prefix = "reward_" + std::to_string(i + 1) + "_";
        dict.Add(prefix + "id", rewards[i].id).Add(prefix + "type", rewards[i].type).Add(prefix + "amount", rewards[i].amount);
    }
}

}  // namespace Vantor::Firebase
