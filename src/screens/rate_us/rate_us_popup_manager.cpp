/*
 * Handles the two answers of the rate-us popup: both log an event and close the popup, and
 * accepting also calls RateApp.
 */
#include "screens/rate_us/rate_us_popup_manager.h"

#include "presentation/analytics/firebase_analytics_manager.h"
#include "screens/rate_us/rate_us_manager.h"

namespace Vantor::RateUs {

void RateUsPopupManager::OkButtonPressed() {
    if (popupManager && popupManager->closing()) return;  // one answer per popup
    if (auto* rate = RateUsActionManager::instance) rate->RateApp();
    Firebase::FirebaseAnalyticsManager::Log("rate_us_answered_yes");
    if (popupManager) popupManager->ClosePopup();
}

// ClosePopup marks the popup as closing at once, so the guard holds throughout the closing
// animation.
void RateUsPopupManager::CancelButtonPressed() {
    if (popupManager && popupManager->closing()) return;
    if (popupManager) popupManager->ClosePopup();
    Firebase::FirebaseAnalyticsManager::Log("rate_us_answered_later");
}

}  // namespace Vantor::RateUs
