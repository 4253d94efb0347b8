#pragma once

#include <functional>
#include <string>

#include "platform/core/scene.h"

namespace scenes {

// The terms popup; accepting calls `startFirstLevel`, which returns the scene to open.
engine::Template TermsPopup(std::function<std::string()> startFirstLevel);

}  // namespace scenes
