/*
 * Gives the level map its tab positions and its parameters, with defaults standing in when the
 * parameters fail to load.
 */
#include "screens/level_map/levels_screen_param_file.h"

#include "framework/params/data_default_params_helper.h"
#include "framework/params/remote_config_params.h"
#include "platform/core/log.h"

namespace Vantor::LevelMap {

std::optional<float> TabX(TabPosition position) {
    switch (position) {
        case TabPosition::Left:
            return 72.f;
        case TabPosition::Center:
            return 414.f;
        case TabPosition::Right:
            return 757.f;
        default:
            return std::nullopt;
    }
}

LevelsScreenParamFile ReadLevelsScreenParams() {
    try {
        return DataDefaultParamsHelper::GetRemoteParam<LevelsScreenParamFile>(
            RemoteConfigParams::key_levels_screen_params, RemoteConfigParams::file_levels_screen_params);
    } catch (const std::exception& e) {
        engine::LogWarning(e.what());
    }
    // Each tab position and button screen is Disabled here, so TabX finds no place and the
    // navigation bar builds no buttons.
    return {};
}

}  // namespace Vantor::LevelMap
