#pragma once

#include "platform/core/component.h"

namespace Vantor {

// Reports level starts and completions to the publisher's kit with an attempt number kept in
// the settings store. Survives scene changes; one instance. Listens to the level flow while
// enabled.
class KeldraEventsManager : public engine::Component {
public:
    static inline KeldraEventsManager* instance = nullptr;
    static constexpr const char* kAttemptsKeyPrefix = "keldra_levelstart_attempts_";

    void OnLevelStarted(int levelNumber);
    void OnLevelComplete(int levelNumber);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Subscription levelStarted_, levelComplete_;
};

}  // namespace Vantor
