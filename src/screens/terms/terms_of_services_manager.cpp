/*
 * Keeps the player's consent to the terms in the settings store; the action module just reports
 * itself initialised.
 */
#include "screens/terms/terms_of_services_manager.h"

#include "framework/params/vantor_editor_prefs.h"
#include "platform/storage/settings_store.h"

namespace Vantor::TermsOfService {

void TermsOfServicesManager::Init() {
    engine::LogInfo("Terms Of Services Manager inicializado");
    ReportInitialized();
}

bool TermsOfServicesManager::TermsAccepted() const {
    // A missing store reads as not accepted, so the question is asked rather than skipped.
    auto* store = runtime().TryGet<engine::SettingsStore>();
    return store && store->GetInt(VantorEditorPrefs::terms_key_terms_accepted, 0) == 1;
}

void TermsOfServicesManager::SetTermsAccepted(bool accepted) {
    auto& store = runtime().Get<engine::SettingsStore>();
    store.SetInt(VantorEditorPrefs::terms_key_terms_accepted, accepted ? 1 : 0);
    // Saved at once, so the consent does not wait for a later save.
    store.Save();
}

void TermsOfServicesActionManager::Init() {
    engine::LogInfo("Terms of Services Action Inicializado");
    ReportInitialized();
}

}  // namespace Vantor::TermsOfService
