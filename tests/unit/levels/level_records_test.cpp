/*
 * Checks how the text of a level file becomes LevelGO records through engine::FromJson, how
 * LevelFileText turns such records back into text, and which cell SceneTableOf hands out as the
 * scene table. The table is itself a small text with quoted columns and line breaks, stored as one
 * string in a board's object grid, so escaping has to survive both directions. Reading errors are
 * checked for the path they carry, which is what lets someone find the wrong value in a large
 * file.
 */
#include <gtest/gtest.h>

#include <string>

#include "levels/level_records.h"

namespace Vantor::Level {
namespace {

// A level file as the content tools write it, with every record filled.
constexpr const char* kLevelFile = R"({
    "levelParams": [{"id": "stars", "name": "Stars", "paramRange": "0-3", "initValue": "2", "endValue": "3"}],
    "levelObjectives": [{"id": "obj_time", "sortIndex": 4, "name": "Time", "value": "60"}],
    "boards": [
        {
            "boardType": "square",
            "realWidth": 1, "realHeight": 1, "visibleWidth": 1, "visibleHeight": 1,
            "visibleOriginX": 0, "visibleOriginY": 0,
            "boardObjects": [["\"id\",\"x\"\n\"bread\",\"5\"\n"]],
            "disabledCells": [[null]]
        },
        {"boardType": "square", "boardObjects": [], "disabledCells": []}
    ],
    "levelNumber": 7,
    "editorCurrBoard": 0
})";

TEST(LevelRecords, ReadEveryFieldOfALevelFile) {
    const auto level = engine::FromJson<LevelGO>(kLevelFile);
    ASSERT_EQ(level.levelParams.size(), 1u);
    EXPECT_EQ(level.levelParams[0].id, "stars");
    EXPECT_EQ(level.levelParams[0].paramRange, "0-3");
    EXPECT_EQ(level.levelParams[0].initValue, "2");
    EXPECT_EQ(level.levelParams[0].endValue, "3");
    ASSERT_EQ(level.levelObjectives.size(), 1u);
    EXPECT_EQ(level.levelObjectives[0].sortIndex, 4);
    EXPECT_EQ(level.levelObjectives[0].value, "60");
    ASSERT_EQ(level.boards.size(), 2u);
    ASSERT_EQ(level.boards[0].disabledCells.size(), 1u);
    ASSERT_EQ(level.boards[0].disabledCells[0].size(), 1u);
    // A null in the grid becomes an empty optional, while an empty string would be a present
    // value, so the two stay distinct.
    EXPECT_FALSE(level.boards[0].disabledCells[0][0].has_value());
    EXPECT_EQ(level.levelNumber, 7);

    const std::string* table = SceneTableOf(level);
    // Stops the test here on null, because the next line dereferences the pointer.
    ASSERT_NE(table, nullptr);
    // The JSON escapes are resolved by now: the table holds real quotes and line breaks, a header
    // line followed by one row.
    EXPECT_EQ(*table, "\"id\",\"x\"\n\"bread\",\"5\"\n");
}

TEST(LevelRecords, TheSceneTableIsOnlyTheFirstCellOfTheFirstBoard) {
    struct Case {
        const char* name;
        const char* json;
        bool hasTable;
    };
    // Each text gives only the fields it needs, so the cases also rely on missing fields being
    // accepted.
    const Case cases[] = {
        {"no boards", R"({"boards": []})", false},
        {"an empty grid", R"({"boards": [{"boardObjects": []}]})", false},
        {"an empty first row", R"({"boards": [{"boardObjects": [[]]}]})", false},
        {"a null cell", R"({"boards": [{"boardObjects": [[null]]}]})", false},
        {"a second board only", R"({"boards": [{"boardObjects": [[null]]}, {"boardObjects": [["x"]]}]})", false},
        {"an empty text", R"({"boards": [{"boardObjects": [[""]]}]})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The result is judged by the pointer alone: a cell holding "" still yields a table,
        // whereas null or a missing cell yields none, and no later board is searched.
        EXPECT_EQ(SceneTableOf(engine::FromJson<LevelGO>(c.json)) != nullptr, c.hasTable);
    }
}

TEST(LevelRecords, AWrongCellNamesWhereItIs) {
    try {
        engine::FromJson<LevelGO>(R"({"boards": [{"boardObjects": [["ok", 5]]}]})");
        // FAIL records a failure and returns without throwing, so the handler below can't swallow
        // it.
        FAIL() << "a number in the object grid was accepted";
    } catch (const engine::JsonError& e) {
        // The number sits in board 0, row 0, second cell, and indices count from zero, hence the
        // final [1].
        EXPECT_EQ(e.Path(), "boards[0].boardObjects[0][1]");
    }
}

TEST(LevelRecords, TheFileTextKeepsTheFieldOrderAndWritesMissingCellsAsNull) {
    // Only the two grids are filled in, so the type, sizes and origins in the expected text are
    // the defaults of BoardGO.
    BoardGO board;
    board.boardObjects = {{std::string("\"id\"\n")}};
    board.disabledCells = {{std::nullopt}};
    LevelGO level;
    level.boards.push_back(board);
    level.levelNumber = 3;

    const std::string text = LevelFileText(level);
    // The whole text is compared, which makes the field order, the four-space indent and the final
    // line break part of the format.
    EXPECT_EQ(text,
              "{\n"
              "    \"levelParams\": [],\n"
              "    \"levelObjectives\": [],\n"
              "    \"boards\": [\n"
              "        {\n"
              "            \"boardType\": \"square\",\n"
              "            \"realWidth\": 1,\n"
              "            \"realHeight\": 1,\n"
              "            \"visibleWidth\": 1,\n"
              "            \"visibleHeight\": 1,\n"
              "            \"visibleOriginX\": 0,\n"
              "            \"visibleOriginY\": 0,\n"
              "            \"boardObjects\": [\n"
              "                [\n"
              "                    \"\\\"id\\\"\\n\"\n"
              "                ]\n"
              "            ],\n"
              "            \"disabledCells\": [\n"
              "                [\n"
              "                    null\n"
              "                ]\n"
              "            ]\n"
              "        }\n"
              "    ],\n"
              "    \"levelNumber\": 3,\n"
              "    \"editorCurrBoard\": 0\n"
              "}\n");
    // Reading the written text again shows that the escaping is undone exactly.
    const auto back = engine::FromJson<LevelGO>(text);
    ASSERT_NE(SceneTableOf(back), nullptr);
    EXPECT_EQ(*SceneTableOf(back), "\"id\"\n");
}

}  // namespace
}  // namespace Vantor::Level
