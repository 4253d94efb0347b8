#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

#include "framework/module/vantor_module.h"
#include "platform/services/cloud_services.h"

namespace Vantor::Firebase {

// Signs the player in anonymously, once per start, always as a new user: a user kept from an
// earlier run is signed out first. The answer comes on another thread; Initialized is raised
// from the next update.
class FirebaseAuthManager : public VantorModule {
public:
    static inline FirebaseAuthManager* instance = nullptr;

    void Init() override;
    // The signed-in user, or none (not signed in, or the sign-in failed).
    std::optional<engine::CloudUser> User() const;

protected:
    void Awake() override { ClaimInstance(instance); }
    void Update(float dt) override;
    void OnDestroy() override { ReleaseInstance(instance); }

private:
    struct State {
        mutable std::mutex mutex;
        std::optional<engine::CloudUser> user;
        std::atomic<bool> loginProcessFinished{false};
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace Vantor::Firebase
