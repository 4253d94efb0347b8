#pragma once

#include <cstdint>

#include "platform/core/component.h"

namespace Vantor::Lives {

// Ties lives to the level flow: a level start takes a life, a completed level gives it back.
// Listens to the level events while enabled; keeps no state of its own.
class LevelLivesActionsConnector : public engine::Component {
public:
    void OnLevelStarted(int32_t level);
    void OnLevelComplete(int32_t level, float timeSeconds, int64_t score);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription levelStarted_, levelComplete_;
};

}  // namespace Vantor::Lives
