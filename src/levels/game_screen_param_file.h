#pragma once

// "game_screen_params": what the screens that leave a level share.

#include <string>

#include "platform/json/json.h"

namespace Vantor::Level {

struct GameScreenParamFile {
    std::string interstitialId;  // shown when a level is left through its popups or the pause menu
};
ENGINE_JSON_RECORD(GameScreenParamFile, interstitialId)

// The record by its remote key; one with no id, after a warning, when it cannot be read.
GameScreenParamFile ReadGameScreenParams();

}  // namespace Vantor::Level
