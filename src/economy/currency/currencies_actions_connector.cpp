/*
 * Links the static consumed event of CurrencyGO to analytics through a subscription that lasts
 * from enabling to disabling.
 */
#include "economy/currency/currencies_actions_connector.h"

#include "economy/currency/currency_go.h"
#include "presentation/analytics/firebase_analytics_manager.h"

namespace Vantor::Currency {

void CurrenciesActionsConnector::OnEnable() {
    consumed_ = CurrencyGO::CurrencyConsumedAction.Subscribe([](const std::string& id, int64_t amount) {
        // Looked up at each decrease; without a manager that decrease goes unreported.
        auto* analytics = Firebase::FirebaseAnalyticsManager::instance;
        if (!analytics) return;
        Firebase::ParamsDict params;
        params.Add("id", id).Add("amount", amount);
        analytics->LogEvent("currency_used", params);
    });
}

}  // namespace Vantor::Currency
