/*
 * Declares the function that makes the rate-us popup's template.
 */
#pragma once

#include "platform/core/scene.h"

namespace scenes {

engine::Template RateUsPopup();

}  // namespace scenes
