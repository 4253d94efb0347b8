/*
 * Init starts the sign-in, its callback stores the outcome in the shared State, and Update turns
 * that into the Initialized report. Without the cloud services or a CloudAuth, Init reports at
 * once and User stays empty.
 */
#include "framework/firebase/firebase_auth_manager.h"

#include "framework/firebase/firebase_core_manager.h"
#include "platform/core/log.h"

namespace Vantor::Firebase {

std::optional<engine::CloudUser> FirebaseAuthManager::User() const {
    std::lock_guard lock(state_->mutex);
    return state_->user;
}

void FirebaseAuthManager::Init() {
    engine::CloudAuth* auth = runtime().TryGet<engine::CloudAuth>();
    if (!FirebaseCoreManager::ServicesAvailable() || !auth) {
        ReportInitialized();  // nobody is signed in
        return;
    }
    if (auth->CurrentUser()) auth->SignOut();
    // The callback holds a share of the state and not the module, so the state outlives a
    // destroyed module until the answer has come.
    auth->SignInAnonymouslyAsync([state = state_](engine::SignInResult result) {
        if (!result.ok) {
            engine::LogError("Error al realizar Login de Firebase: " + result.error);
        } else {
            {
                std::lock_guard lock(state->mutex);
                state->user = result.user;
            }
            engine::LogInfo("Login de Firebase exitoso :) => " + result.user.userId + " | " + result.user.providerId);
        }
        // Set last, so the user is stored before Update sees the flag, and set on failure too, so
        // that also ends in a report.
        state->loginProcessFinished = true;
    });
}

void FirebaseAuthManager::Update(float) {
    if (!state_->loginProcessFinished.exchange(false)) return;
    engine::LogInfo("Firebase Auth inicializado");
    ReportInitialized();
}

}  // namespace Vantor::Firebase
