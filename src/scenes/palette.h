#pragma once

#include "platform/core/math.h"

namespace scenes {

// The papercut palette the screens share.
inline constexpr engine::Color kInk = engine::Color::Rgb(52, 40, 86);
inline constexpr engine::Color kPaper = engine::Color::Rgb(255, 244, 226);
inline constexpr engine::Color kGreen = engine::Color::Rgb(76, 175, 80);
inline constexpr engine::Color kAccent = engine::Color::Rgb(255, 153, 51);

}  // namespace scenes
