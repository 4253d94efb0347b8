#pragma once

// The level file: one level's scene table, parameters and objectives, as the level tools
// write it and the game reads it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/json.h"

// Board grids hold texts that may be missing (a level made from a missing table, the unused
// disabled-cells grid); such a cell is null in the file.
template <>
struct nlohmann::adl_serializer<std::optional<std::string>> {
    template <class Json>
    static void to_json(Json& j, const std::optional<std::string>& cell) {
        if (cell) j = *cell;
        else j = nullptr;
    }
    template <class Json>
    static void from_json(const Json& j, std::optional<std::string>& cell) {
        if (j.is_null()) cell.reset();
        else if (j.is_string()) cell = j.template get<std::string>();
        else engine::json_detail::ThrowMismatch("a string or null", j);
    }
};

namespace Vantor::Level {

// Only `id` and `initValue` are read by the game.
struct LevelParamGO {
    std::string id;
    std::string name;
    std::string paramRange;
    std::string initValue;
    std::string endValue;
};
ENGINE_JSON_RECORD(LevelParamGO, id, name, paramRange, initValue, endValue)

struct LevelObjectiveGO {
    std::string id;
    int32_t sortIndex = 0;
    std::string name;
    std::string value;  // shown next to the objective's picture when not empty
};
ENGINE_JSON_RECORD(LevelObjectiveGO, id, sortIndex, name, value)

using BoardGrid = std::vector<std::vector<std::optional<std::string>>>;

struct BoardGO {
    std::string boardType = "square";
    int32_t realWidth = 1;
    int32_t realHeight = 1;
    int32_t visibleWidth = 1;
    int32_t visibleHeight = 1;
    int32_t visibleOriginX = 0;
    int32_t visibleOriginY = 0;
    BoardGrid boardObjects;   // [0][0] holds the level's scene table as CSV text
    BoardGrid disabledCells;  // not read by the game
};
ENGINE_JSON_RECORD(BoardGO, boardType, realWidth, realHeight, visibleWidth, visibleHeight, visibleOriginX,
                   visibleOriginY, boardObjects, disabledCells)

struct LevelGO {
    std::vector<LevelParamGO> levelParams;
    std::vector<LevelObjectiveGO> levelObjectives;
    std::vector<BoardGO> boards;  // the game reads only the first
    int32_t levelNumber = 0;      // for the level tools; the game does not read it
    int32_t editorCurrBoard = 0;
};
ENGINE_JSON_RECORD(LevelGO, levelParams, levelObjectives, boards, levelNumber, editorCurrBoard)

// The scene table of the level: the first cell of the first board's object grid, or none
// when the level has no board or the cell is missing or null.
const std::string* SceneTableOf(const LevelGO& level);

// The text of a level file: the record as JSON indented by four spaces, with a final line
// break, so that files written by the tools compare line by line.
std::string LevelFileText(const LevelGO& level);

}  // namespace Vantor::Level
