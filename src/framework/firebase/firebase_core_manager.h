#pragma once

#include <atomic>
#include <memory>

#include "framework/module/vantor_module.h"

namespace Vantor::Firebase {

// Checks, once per start, that the cloud services can run on this device. It starts by itself
// when created; the check answers on another thread, and Initialized is raised from the next
// frame's update.
class FirebaseCoreManager : public VantorModule {
public:
    static inline FirebaseCoreManager* instance = nullptr;

    bool FirebaseAvailable() const { return state_->firebaseAvailable; }
    // The shared instance's flag; false without one.
    static bool ServicesAvailable() { return instance && instance->FirebaseAvailable(); }

protected:
    void Awake() override;
    void Update(float dt) override;
    void OnDestroy() override;

private:
    // Written by the check's answer on its thread, read here.
    struct State {
        std::atomic<bool> checkAndFixDependenciesAsyncFinished{false};
        std::atomic<bool> firebaseAvailable{false};
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace Vantor::Firebase
