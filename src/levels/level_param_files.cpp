/*
 * Reads the game screen and level objectives records by their remote keys. A std::exception during
 * a read is logged and answered with a default-constructed record, so callers always get a usable
 * value and need not catch it themselves.
 */
#include "framework/params/data_default_params_helper.h"
#include "framework/params/remote_config_params.h"
#include "levels/game_screen_param_file.h"
#include "levels/level_objectives_param_file.h"
#include "platform/core/log.h"

namespace Vantor::Level {

GameScreenParamFile ReadGameScreenParams() {
    try {
        return DataDefaultParamsHelper::GetRemoteParam<GameScreenParamFile>(
            RemoteConfigParams::key_game_screen_params, RemoteConfigParams::file_game_screen_params);
    } catch (const std::exception& e) {
        // Logged as a warning only, while the objectives record below reports an error.
        engine::LogWarning(e.what());
    }
    return {};
}

GameLevelObjectivesParamFile ReadLevelObjectivesParams() {
    try {
        return DataDefaultParamsHelper::GetRemoteParam<GameLevelObjectivesParamFile>(
            RemoteConfigParams::key_level_objectives_params,
            RemoteConfigParams::file_level_objectives_params);
    } catch (const std::exception& e) {
        engine::LogError(std::string(RemoteConfigParams::file_level_objectives_params) + ": " + e.what());
    }
    return {};
}

}  // namespace Vantor::Level
