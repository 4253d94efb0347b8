#pragma once

// The geometry of a road panel: ten level buttons, bottom to top, on a 2650-unit panel whose
// pivot is its bottom centre. It is tied to the map's shift table: the current level's button
// comes to rest kCurrentSpotY above the bottom of the map, whichever ten it is in.

#include <array>

#include "platform/core/math.h"

namespace Vantor::LevelMap {

inline constexpr int kButtonsPerPanel = 10;
inline constexpr float kPanelHeight = 2650;

// How far both panels are shifted up to bring a level ending in this digit into view.
inline constexpr std::array<float, kButtonsPerPanel> kLevelShift = {1240, 1050, 710,  450,  260,
                                                                    60,   50,   -360, -510, -900};

// Where the current level's button rests above the bottom of the map.
inline constexpr float kCurrentSpotY = 1145;

// Button i sits where the shift of its level brings it to the current spot: y = spot - shift of
// digit i + 1 (the tenth, whose level ends in 0, sits one panel up from the shift of 0). The
// road between two panels meets at the panel edge, halfway between the tenth button and the
// next panel's first.
inline constexpr std::array<engine::Vec2, kButtonsPerPanel> kButtonPositions = {{
    {-170, kCurrentSpotY - 1050},
    {150, kCurrentSpotY - 710},
    {300, kCurrentSpotY - 450},
    {100, kCurrentSpotY - 260},
    {-270, kCurrentSpotY - 60},
    {240, kCurrentSpotY - 50},
    {290, kCurrentSpotY + 360},
    {40, kCurrentSpotY + 510},
    {-250, kCurrentSpotY + 900},
    {110, kCurrentSpotY - 1240 + kPanelHeight},
}};

// The first button of the next panel, in this panel's units.
inline constexpr engine::Vec2 NextPanelFirstButton() {
    return {kButtonPositions[0].x, kButtonPositions[0].y + kPanelHeight};
}
// The last button of the previous panel, in this panel's units.
inline constexpr engine::Vec2 PreviousPanelLastButton() {
    return {kButtonPositions[9].x, kButtonPositions[9].y - kPanelHeight};
}

}  // namespace Vantor::LevelMap
