#pragma once

// "levels_screen_params": the level map's tabs, the navigation bar's buttons and the road colour.

#include <string>

#include "platform/core/math.h"
#include "platform/json/json.h"

namespace Vantor::LevelMap {

enum class TabPosition : int32_t { Disabled = 0, Left = 1, Center = 2, Right = 3 };

// The screens of the navigation bar's buttons.
enum class ButtonScreen : int32_t { Disabled = 0, Home = 1, Shop = 2, Events = 3, More = 4, Settings = 5 };

struct LevelsScreenParamFile {
    TabPosition livesTabPosition = TabPosition::Disabled;
    TabPosition currency1TabPosition = TabPosition::Disabled;
    TabPosition currency2TabPosition = TabPosition::Disabled;
    std::string currency1Id;
    std::string currency2Id;
    ButtonScreen button1Screen = ButtonScreen::Disabled;
    ButtonScreen button2Screen = ButtonScreen::Disabled;
    ButtonScreen button3Screen = ButtonScreen::Disabled;
    ButtonScreen button4Screen = ButtonScreen::Disabled;
    ButtonScreen button5Screen = ButtonScreen::Disabled;
    float completedRoadColorR = 0;
    float completedRoadColorG = 0;
    float completedRoadColorB = 0;
    // In the file for a road animation the map does not play.
    float completedRoadAnimColorR = 0;
    float completedRoadAnimColorG = 0;
    float completedRoadAnimColorB = 0;
    std::string bannerId;

    engine::Color CompletedRoadColor() const {
        return {completedRoadColorR, completedRoadColorG, completedRoadColorB, 1};
    }
};
ENGINE_JSON_RECORD(LevelsScreenParamFile, livesTabPosition, currency1TabPosition, currency2TabPosition,
                   currency1Id, currency2Id, button1Screen, button2Screen, button3Screen, button4Screen,
                   button5Screen, completedRoadColorR, completedRoadColorG, completedRoadColorB,
                   completedRoadAnimColorR, completedRoadAnimColorG, completedRoadAnimColorB, bannerId)

// The anchored x of a tab: 72, 414 or 757; nothing for Disabled (or an unknown value).
std::optional<float> TabX(TabPosition position);

// The record by its remote key; a default-valued one, after a warning with the failure's
// message, when it cannot be read.
LevelsScreenParamFile ReadLevelsScreenParams();

}  // namespace Vantor::LevelMap
