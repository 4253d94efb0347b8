/*
 * Reads the number of first-time levels from a parameter file and compares the current level with
 * it on each question, so the answer changes as the player advances.
 */
#include "framework/ftue/ftue_manager.h"

#include <string>

#include "framework/params/vantor_editor_prefs.h"
#include "framework/params/vantor_streaming_assets_helper.h"
#include "levels/level_actions_manager.h"
#include "platform/core/log.h"

namespace Vantor::FTUE {

void FTUEManager::Init() {
    engine::LogInfo("FTUE Manager iniciado con éxito :)");
    // Starting from the built-in record means a file that is missing or does not parse leaves the
    // experience off.
    paramFile = {};
    // A missing file has been reported by the reader already: one warning either way.
    if (auto text = VantorStreamingAssetsHelper::readStreamingAssetFileData(
            VantorEditorPrefs::ftue_default_params_filename)) {
        try {
            paramFile = engine::FromJson<FTUEDefaultParamFile>(*text);
        } catch (const std::exception& e) {
            engine::LogWarning(std::string(VantorEditorPrefs::ftue_default_params_filename) + ": " +
                               e.what());
            paramFile = {};
        }
    }
    ReportInitialized();
}

bool FTUEManager::IsFTUEActive() const {
    auto* levels = Level::LevelActionsManager::instance;
    // Strictly below: with ftueLevels at 4, levels 1 to 3 count and level 4 does not. Without a
    // level module the answer is false.
    return levels && levels->getCurrLevel() < paramFile.ftueLevels;
}

}  // namespace Vantor::FTUE
