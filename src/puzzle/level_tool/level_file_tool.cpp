/*
 * Builds level files from scene tables, one at a time or as a numbered batch. A level's scene
 * table is read, wrapped as the single object cell of a 1 x 1 board, serialized and written under
 * the same number. The batch compares the file text before and after each write to report what
 * happened. Amounts typed as text go through a parser of their own, which the batch does not use.
 */
#include "puzzle/level_tool/level_file_tool.h"

#include <charconv>
#include <cstdio>
#include <utility>

#include "framework/params/vantor_streaming_assets_helper.h"
#include "platform/core/runtime.h"
#include "platform/files/files.h"
#include "platform/files/folders.h"

using Vantor::VantorStreamingAssetsHelper;
using Vantor::Level::BoardGO;
using Vantor::Level::LevelGO;

std::string LevelSceneTablePath(int levelNumber) {
    return "Vantor/Levels/level_" + std::to_string(levelNumber) + ".csv";
}

std::string LevelFilePath(int levelNumber) {
    return "Vantor/Levels/level_" + std::to_string(levelNumber) + ".json";
}

LevelGO LevelFromSceneTable(int levelNumber, std::optional<std::string> sceneTable) {
    BoardGO board;
    board.boardType = "square";
    board.realWidth = board.realHeight = board.visibleWidth = board.visibleHeight = 1;
    board.visibleOriginX = board.visibleOriginY = 0;
    // Both grids are one row of one cell, matching the width and height of 1 above. The table text
    // goes in as it is, without parsing.
    board.disabledCells = {{std::nullopt}};
    board.boardObjects = {{std::move(sceneTable)}};

    LevelGO level;
    level.levelNumber = levelNumber;
    level.editorCurrBoard = 0;
    level.boards.push_back(std::move(board));
    return level;
}

// A missing table does not stop the write: the result tells only whether the level file was
// written.
bool WriteLevelFile(const engine::Folders& folders, int levelNumber) {
    auto table = VantorStreamingAssetsHelper::readStreamingAssetFileData(folders, LevelSceneTablePath(levelNumber));
    const std::string text = Vantor::Level::LevelFileText(LevelFromSceneTable(levelNumber, std::move(table)));
    return VantorStreamingAssetsHelper::writeStreamingAssetFileData(folders, LevelFilePath(levelNumber), text);
}

std::optional<int> ParseLevelAmount(std::string_view text, std::string& error) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::string_view digits = text;
    while (!digits.empty() && blank(digits.front())) digits.remove_prefix(1);
    while (!digits.empty() && blank(digits.back())) digits.remove_suffix(1);
    // std::from_chars takes a minus sign but no plus, so a leading plus is dropped first.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);

    int value = 0;
    const char* end = digits.data() + digits.size();
    auto [stop, ec] = std::from_chars(digits.data(), end, value);
    // Tested first, so that "99999999999" is reported as too large and not as malformed.
    if (ec == std::errc::result_out_of_range) {
        error = "The level amount \"" + std::string(text) + "\" is too large";
        return std::nullopt;
    }
    // The whole text must be used up: " 12 " gives 12, while "12a" and "3.5" stop early and are
    // refused. Zero passes.
    if (digits.empty() || ec != std::errc() || stop != end) {
        error = "The level amount \"" + std::string(text) + "\" is not a whole number";
        return std::nullopt;
    }
    return value;
}

int RunLevelTool(engine::Runtime& runtime, int count) {
    const auto* folders = runtime.TryGet<engine::Folders>();
    if (!folders) {
        std::fprintf(stderr, "level tool: this run has no asset folder\n");
        return 2;
    }
    int failed = 0;
    for (int n = 1; n <= count; ++n) {
        const auto target = folders->StreamingAsset(LevelFilePath(n));
        // Must be read before the write, which replaces the text it is compared with.
        const auto before = target ? engine::ReadTextFile(*target) : std::nullopt;
        const auto table = folders->StreamingAsset(LevelSceneTablePath(n));
        const bool hasTable = table && engine::Exists(*table);
        if (!WriteLevelFile(*folders, n)) {
            std::printf("%s: NOT WRITTEN\n", LevelFilePath(n).c_str());
            ++failed;
            continue;
        }
        const auto after = engine::ReadTextFile(*target);
        const char* status = !before ? "new" : before == after ? "unchanged" : "changed";
        std::printf("%s: %s%s\n", LevelFilePath(n).c_str(), status,
                    hasTable ? "" : " (no scene table: its board cell holds nothing)");
    }
    // A negative count runs no pass and is shown as 0; a count of 5 with one failure shows 4.
    std::printf("level tool: %d level files written to %s, %d failed\n", count < 0 ? 0 : count - failed,
                (folders->StreamingAssets() / "Vantor/Levels").c_str(), failed);
    return failed == 0 ? 0 : 1;
}
