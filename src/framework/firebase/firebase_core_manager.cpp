/*
 * Awake starts the dependency check, its answer sets two atomic flags in the shared State, and
 * Update reports once the finished flag is up. Other modules then read the outcome through
 * ServicesAvailable.
 */
#include "framework/firebase/firebase_core_manager.h"

#include <string>

#include "platform/core/log.h"
#include "platform/services/cloud_services.h"

namespace Vantor::Firebase {

void FirebaseCoreManager::Awake() {
    // When the claim fails no check is started, so the finished flag stays down and Update does
    // not report.
    if (!ClaimInstance(instance)) return;
    auto answer = [state = state_](engine::DependencyStatus status) {
        if (status == engine::DependencyStatus::Available) {
            engine::LogInfo("Dependencias de Firebase disponibles :)");
            state->firebaseAvailable = true;
        } else {
            engine::LogError("Error: Dependencias de Firebase no disponibles: " + std::string(engine::ToString(status)));
            state->firebaseAvailable = false;
        }
        // Raised after firebaseAvailable is written, so whoever reacts to Initialized reads the
        // final value.
        state->checkAndFixDependenciesAsyncFinished = true;
    };
    // Without the service the same answer runs right here, and the report still comes from Update.
    if (auto* dependencies = runtime().TryGet<engine::CloudDependencies>())
        dependencies->CheckAndFixDependenciesAsync(std::move(answer));
    else
        answer(engine::DependencyStatus::UnavailableMissing);  // a build without the services
}

void FirebaseCoreManager::Update(float) {
    if (!state_->checkAndFixDependenciesAsyncFinished.exchange(false)) return;
    engine::LogInfo("Firebase Core inicializado");
    ReportInitialized();
}

void FirebaseCoreManager::OnDestroy() { ReleaseInstance(instance); }

}  // namespace Vantor::Firebase
