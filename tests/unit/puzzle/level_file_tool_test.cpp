/*
 * Checks the tool that wraps each level's CSV scene table in a JSON level file. The plain tests
 * compare its text with the files in the source tree and try the parsing of the level amount. The
 * scene tests work in a temporary asset folder: they place tables there, open the tool's scene,
 * enter an amount and tap the button, then read the written files back. The command line form is
 * run over the same kind of folder, and once in a runtime without folders.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "files/temp_folder.h"
#include "levels/level_records.h"
#include "platform/files/files.h"
#include "platform/files/folders.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/input_field.h"
#include "puzzle/level_tool/level_file_tool.h"
#include "puzzle/level_tool/levels_parser_scene_manager.h"
#include "ui/ui_fixture.h"

namespace scenes {
void RegisterLevelTool(engine::Runtime& runtime);
}

namespace {

namespace fs = std::filesystem;
using Vantor::Level::LevelGO;

TEST(LevelFileTool, WritesTheCommittedLevelFilesFromTheirSceneTables) {
    const fs::path levels = fs::path(VANTOR_SOURCE_DIR) / "assets/StreamingAssets/Vantor/Levels";
    int compared = 0;
    // The loop stops at the first number without a JSON file, so the levels have to be numbered
    // without gaps to be compared.
    for (int n = 1; engine::Exists(levels / ("level_" + std::to_string(n) + ".json")); ++n, ++compared) {
        SCOPED_TRACE("level " + std::to_string(n));
        const auto table = engine::ReadTextFile(levels / ("level_" + std::to_string(n) + ".csv"));
        const auto committed = engine::ReadTextFile(levels / ("level_" + std::to_string(n) + ".json"));
        // Both files must be there before committed is dereferenced; a JSON file without its CSV
        // table ends the test here.
        ASSERT_TRUE(table && committed);
        EXPECT_EQ(Vantor::Level::LevelFileText(LevelFromSceneTable(n, table)), *committed);
    }
    // With a wrong path the loop would not run at all and the test would pass without comparing
    // anything.
    EXPECT_GE(compared, 1);
}

TEST(LevelFileTool, ReadsTheLevelAmountAsAWholeNumber) {
    struct Case {
        const char* text;
        std::optional<int> amount;
    };
    // Spaces around the number and a leading plus are accepted, and negative numbers parse too.
    // Trailing characters, a fraction or a lone sign give no amount, nor does 99999999999, which
    // is more than a 32-bit int can hold.
    const Case cases[] = {
        {"3", 3},          {" 12 ", 12},           {"+4", 4},           {"0", 0},
        {"-2", -2},        {"", std::nullopt},     {"  ", std::nullopt}, {"abc", std::nullopt},
        {"3x", std::nullopt}, {"1.5", std::nullopt}, {"+", std::nullopt},  {"99999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        std::string error;
        EXPECT_EQ(ParseLevelAmount(c.text, error), c.amount);
        // An error text is given exactly when there is no amount, so a caller can rely on either
        // one.
        EXPECT_EQ(error.empty(), c.amount.has_value());
    }
}

// Holds the temporary folder in a base class, because bases are built in the order they are listed
// and before the members. Listed ahead of UiTest, the folder exists when the constructor forms its
// paths, and it is destroyed after UiTest.
struct TempHolder {
    engine::test::TempFolder temp;
};

// The tool's scene on a phone-shaped screen, over an asset folder of its own.
class LevelToolScene : private TempHolder, public ui_testing::UiTest {
protected:
    // The Folders object is handed over to the runtime; the member is a reference to it and owns
    // nothing.
    LevelToolScene()
        : folders(rt.Provide(std::make_unique<engine::Folders>(temp / "StreamingAssets", temp / "Resources",
                                                               temp / "data"))) {}

    void Asset(const std::string& relative, const std::string& text) {
        ASSERT_TRUE(engine::WriteFile(folders.StreamingAssets() / relative, text));
    }
    std::optional<std::string> AssetText(const std::string& relative) {
        return engine::ReadTextFile(folders.StreamingAssets() / relative);
    }
    // An empty result means that no file was written for this level, which the tests tell apart
    // from a file with wrong content.
    std::optional<LevelGO> Level(int n) {
        auto text = AssetText(LevelFilePath(n));
        if (!text) return std::nullopt;
        return engine::FromJson<LevelGO>(*text);
    }

    void OpenScene() {
        // The scene is loaded by its name, so it has to be registered first.
        scenes::RegisterLevelTool(rt);
        rt.LoadScene("LevelsParserScene");
        Frames(2);
    }
    void TapOn(const char* name) {
        engine::Element* e = rt.Find(name);
        // A failed ASSERT leaves just this helper, not the test that called it. It still keeps the
        // null element from being dereferenced below.
        ASSERT_NE(e, nullptr) << name;
        auto point = engine::ui::ScreenPointOf(*e);
        ASSERT_TRUE(point) << name;
        input.InjectTap(*point);
        Frames(2);
    }
    void Type(const std::string& text) {
        // The tap comes first so that the field has the focus when the text arrives.
        TapOn("LevelsAmountField");
        input.InjectText(text);
        Frames(1);
    }
    engine::ui::InputField& Field() { return *rt.Find("LevelsAmountField")->GetComponent<engine::ui::InputField>(); }

    engine::Folders& folders;
};

TEST_F(LevelToolScene, TheButtonWritesLevelsOneToTheTypedNumber) {
    const std::string table1 = "\"id\",\"x\",\"y\",\"z\",\"scale\",\"predecessors\",\"helpers\"\n\"bread\",\"5\",\"6\",\"2\",\"1\",\"\",\"\"\n";
    const std::string table3 = "\"id\",\"x\"\n\"milk\",\"7\"\n";
    Asset(LevelSceneTablePath(1), table1);
    Asset(LevelSceneTablePath(3), table3);
    // Level 2 gets an old file but no table, to show that the tool overwrites it with an empty
    // cell. Level 4 lies beyond the typed 3 and has to keep its text.
    Asset(LevelFilePath(2), "an old level 2");
    Asset(LevelFilePath(4), "level 4 stays");
    OpenScene();

    Type("3");
    EXPECT_EQ(Field().text(), "3");
    TapOn("ActionButton");

    for (int n : {1, 2, 3}) {
        SCOPED_TRACE("level " + std::to_string(n));
        const auto level = Level(n);
        // A failure here ends the test, so the dereferences of Level(1) to Level(3) after the loop
        // have a value to work on.
        ASSERT_TRUE(level);
        EXPECT_EQ(level->levelNumber, n);
        EXPECT_EQ(level->editorCurrBoard, 0);
        EXPECT_TRUE(level->levelParams.empty());
        EXPECT_TRUE(level->levelObjectives.empty());
        ASSERT_EQ(level->boards.size(), 1u);
        EXPECT_EQ(level->boards[0].boardType, "square");
        EXPECT_EQ(level->boards[0].visibleHeight, 1);
        ASSERT_EQ(level->boards[0].disabledCells.size(), 1u);
        ASSERT_EQ(level->boards[0].disabledCells[0].size(), 1u);
        EXPECT_FALSE(level->boards[0].disabledCells[0][0]);
        ASSERT_EQ(level->boards[0].boardObjects.size(), 1u);
        ASSERT_EQ(level->boards[0].boardObjects[0].size(), 1u);
    }
    EXPECT_EQ(*Vantor::Level::SceneTableOf(*Level(1)), table1);
    EXPECT_EQ(Vantor::Level::SceneTableOf(*Level(2)), nullptr);  // no table: its cell holds nothing
    EXPECT_EQ(*Vantor::Level::SceneTableOf(*Level(3)), table3);
    EXPECT_EQ(AssetText(LevelFilePath(4)), "level 4 stays");
}

TEST_F(LevelToolScene, AnAmountThatIsNoNumberWarnsAndWritesNothing) {
    Asset(LevelSceneTablePath(1), "\"id\"\n");
    OpenScene();
    struct Case {
        const char* text;
        bool warns;
    };
    // The values -1 and 0 are whole numbers, so they bring no warning, but they cover no level and
    // no file appears either.
    for (const Case& c : {Case{"", true}, Case{"two", true}, Case{"-1", false}, Case{"0", false}}) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        // Without clearing, the warning of an earlier case would still be found in the cases that
        // expect none.
        rt.log().ClearCaptured();
        Field().SetText(c.text);
        TapOn("ActionButton");
        EXPECT_EQ(rt.log().Contains("is not a whole number", engine::LogLevel::Warning), c.warns);
        EXPECT_FALSE(AssetText(LevelFilePath(1)));
    }
}

TEST_F(LevelToolScene, TheCommandLineFormWritesTheSameFiles) {
    const std::string table = "\"id\"\n\"egg\"\n";
    Asset(LevelSceneTablePath(1), table);
    EXPECT_EQ(RunLevelTool(rt, 2), 0);
    EXPECT_EQ(AssetText(LevelFilePath(1)), Vantor::Level::LevelFileText(LevelFromSceneTable(1, table)));
    // Level 2 has no table in this folder, so its expected text is made from nullopt.
    EXPECT_EQ(AssetText(LevelFilePath(2)), Vantor::Level::LevelFileText(LevelFromSceneTable(2, std::nullopt)));
    EXPECT_FALSE(AssetText(LevelFilePath(3)));
}

TEST(LevelFileToolWithoutFolders, RefusesToRun) {
    // No Folders object is provided to this runtime, and the tool answers with exit code 2 instead
    // of the 0 of a successful run.
    engine::Runtime rt(engine::RuntimeOptions{.echoLog = false});
    EXPECT_EQ(RunLevelTool(rt, 3), 2);
}

}  // namespace
