#pragma once

#include <cstdint>

#include "platform/core/component.h"

namespace Vantor::Lives {

// Ties lives to the level flow: a level start takes a life, a completed level gives it back.
// The handlers are public so the level events can be connected to them where those events
// are raised; the connector itself keeps no state.
class LevelLivesActionsConnector : public engine::Component {
public:
    void OnLevelStarted(int32_t level);
    void OnLevelComplete(int32_t level, float timeSeconds, int32_t score);
};

}  // namespace Vantor::Lives
