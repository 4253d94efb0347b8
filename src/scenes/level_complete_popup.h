#pragma once

#include "platform/core/scene.h"

namespace scenes {

// The standard level complete popup, opened by the level flow when a level is complete.
engine::Template LevelCompletePopup();
// One objective entry of it: the objective's picture and its count.
engine::Template LevelCompleteObjective();

}  // namespace scenes
