/*
 * Passes the item id and the consumed amount of each ItemConsumedAction on to analytics while the
 * component is enabled.
 */
#include "economy/items/items_actions_connector.h"

#include "economy/items/item_go.h"
#include "presentation/analytics/firebase_analytics_manager.h"

namespace Vantor::Item {

void ItemsActionsConnector::OnEnable() {
    consumed_ = ItemGO::ItemConsumedAction.Subscribe([](const std::string& id, int64_t amount) {
        // Looked up at each event, so the manager may appear after OnEnable(); without one, the
        // event is dropped.
        auto* analytics = Firebase::FirebaseAnalyticsManager::instance;
        if (!analytics) return;
        Firebase::ParamsDict params;
        params.Add("id", id).Add("amount", amount);
        analytics->LogEvent("item_used", params);
    });
}

}  // namespace Vantor::Item
