/*
 * Turns one button press into a run over levels 1 to the typed amount, reading each scene table
 * and writing its level file through the same record builder as the command-line tool.
 */
#include "puzzle/level_tool/levels_parser_scene_manager.h"

#include <string>

#include "framework/params/vantor_streaming_assets_helper.h"
#include "levels/level_records.h"
#include "platform/core/log.h"
#include "puzzle/level_tool/level_file_tool.h"

using Vantor::VantorStreamingAssetsHelper;

void LevelsParserSceneManager::Start() {
    if (actionButton) actionClick_ = actionButton->onClick.Subscribe([this] { ActionButtonPressed(); });
}

void LevelsParserSceneManager::ActionButtonPressed() {
    std::string error;
    // A missing field counts as empty text, which the parser refuses, so nothing is written.
    const auto amount = ParseLevelAmount(levelsAmountField ? levelsAmountField->text() : std::string(), error);
    if (!amount) {
        engine::LogWarning(error);
        return;
    }
    for (int n = 1; n <= *amount; ++n) {
        auto table = VantorStreamingAssetsHelper::readStreamingAssetFileData(LevelSceneTablePath(n));
        const auto level = LevelFromSceneTable(n, std::move(table));
        VantorStreamingAssetsHelper::writeStreamingAssetFileData(LevelFilePath(n), Vantor::Level::LevelFileText(level));
    }
}
