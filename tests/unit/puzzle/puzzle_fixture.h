/*
 * Gives the puzzle tests a small world without pictures or interface: four CSV tables, a data
 * manager, a board and a game screen. A test builds its board from rows, makes one object the
 * spelled one with Spell, and then types through the same KeyPressed call with a letter and a key
 * index. The numbers in the tables are part of the tests' expectations, so changing one changes
 * keyboard sizes, positions or fallbacks elsewhere.
 */
#pragma once

#include <string>
#include <vector>

#include "framework/module_fixture.h"
#include "platform/tween/tween.h"
#include "puzzle/game_screen.h"

namespace puzzle_test {

using namespace Vantor::Puzzle;

// Object, word and letter tables a board can be built from; no pictures, no interface.
inline constexpr const char* kObjects = R"("id","kind","word","width","height","tutorial_x","tutorial_y"
"bg","background","","1080","1080","0","0"
"cook","character","","360","360","0","0"
"apple","object","apple","256","128","1","2"
"pear","object","pear","256","256","0","0"
"cat","object","cat","256","256","0","0"
"ice","object","ice_cream","256","256","0","0"
"ghost","object","nothing","256","256","0","0"
"nest","object","nest","256","256","0","0"
"odd","thing","","256","256","0","0"
)";

// The rows cover the special cases of a word: decoy counts of 2, 0 and -1, a space inside ICE
// CREAM, and an empty DE cell for the nest. The id "nothing", which the ghost uses, is left out on
// purpose.
inline constexpr const char* kWords = R"("id","EN","DE","extra_letters"
"apple","APPLE","APFEL","2"
"pear","PEAR","BIRNE","0"
"cat","CAT","KATZE","-1"
"ice_cream","ICE CREAM","EIS","1"
"nest","NEST","","0"
)";

// The row below the header is a second heading and no letter. All DE weights are 0 for the test of
// a draw without weights.
inline constexpr const char* kLetters = R"("EN","en_weight","DE","de_weight"
"letter","weight","letter","weight"
"E","10","E","0"
"T","5","N","0"
)";

inline constexpr const char* kHeader = "\"id\",\"x\",\"y\",\"z\",\"scale\",\"predecessors\",\"helpers\"\n";

class PuzzleTest : public framework_test::ModuleTest {
protected:
    // The tables are written before the data manager is added, and the manager is added before the
    // board and the screen that work with its data.
    PuzzleTest() {
        rt.AddSubsystem<engine::TweenSystem>(rt);
        Asset("Data/object.csv", kObjects);
        Asset("Data/word.csv", kWords);
        Asset("Data/dictionary.csv", kLetters);
        Asset("Data/keyboard_layouts.csv", "\"keys\",\"rows\",\"keys_per_row\"\n");
        engine::Element& data = rt.CreateElement("GameData");
        data.AddComponent<GameDataManager>();
        engine::Element& board = rt.CreateElement("Board");
        objects = &board.AddComponent<ObjectsManager>();
        engine::Element& screen = rt.CreateElement("Screen");
        game = &screen.AddComponent<GameStateManager>();
        Frames(1);  // the screen's start, on an empty board
    }

    // Builds a board from rows after the header.
    void Build(const std::string& rows) { objects->CreateObjects(kHeader + rows, "level_test.json"); }
    ObjectManager& Obj(const std::string& id) {
        ObjectManager* o = objects->Find(id);
        // The id must be on the board: EXPECT reports a missing one but does not return, and the
        // reference below needs an object. ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_NE(o, nullptr) << id;
        return *o;
    }
    // Makes an object the one being spelled, as the start of a level does.
    ObjectManager& Spell(const std::string& id) {
        ObjectManager& o = Obj(id);
        objects->Select(o);
        game->state = GameState::Playing;
        return o;
    }
    // Presses the first unused key showing this letter.
    void Press(char16_t letter, ObjectManager& o) {
        for (int k = 0; k < int(o.keyboardLayout.size()); ++k) {
            if (o.keyboardLayout[size_t(k)] != letter) continue;
            bool used = false;
            // A key counts as used when some position holds its index. For the second P of APPLE
            // the key of the first P is skipped and the next P key is taken.
            for (int held : o.keyboardKeyIndexes) used = used || held == k;
            if (used) continue;
            game->KeyPressed(letter, k);
            return;
        }
        ADD_FAILURE() << "no free key for the letter";
    }
    void Type(const std::u16string& letters, ObjectManager& o) {
        // The keys held are read anew for each letter, so a letter typed twice needs two keys on
        // the keyboard.
        for (char16_t c : letters) Press(c, o);
    }
    size_t Errors(std::string_view text) { return CountLogged(text, engine::LogLevel::Error); }

    // Both point to components that belong to elements of the runtime; the fixture does not delete
    // them.
    ObjectsManager* objects = nullptr;
    GameStateManager* game = nullptr;
};

}  // namespace puzzle_test
