#pragma once

#include "platform/core/scene.h"

namespace scenes {

// The popup that sells one item for currency, opened by the items module.
engine::Template BuyPowerupPopup();

}  // namespace scenes
