/*
 * Checks the text in which a level's progress is saved and how it is read back. Serialize writes
 * the index of the selected object and one record per word object; Restore applies such a text to
 * a freshly built board and returns the selected object, or null for -1. Restore throws on a
 * malformed record, while the manager, which restores when a level starts, turns that into a
 * warning. The last test covers this path with the level's own entry in the store.
 */
#include <gtest/gtest.h>

#include "platform/core/utf.h"
#include "puzzle_fixture.h"

namespace {

using namespace puzzle_test;

constexpr const char* kRows = R"("apple","0","0","0","1","",""
"pear","0","0","0","1","apple",""
"ice","0","0","0","1","","EN,1"
)";

class SavedState : public PuzzleTest {
protected:
    void SetUp() override { Build(kRows); }
    // The same board built again, as a later start of the level does.
    void Rebuild() { Build(kRows); }
    std::string Text() const { return SavedStateManager::Serialize(objects->objects(), objects->selectedObject); }
};

TEST_F(SavedState, RoundTripKeepsLettersHintsKeyboardStatesAndSelection) {
    ObjectManager& apple = Spell("apple");
    Type(u"APPLE", apple);
    Frames(125);  // solved; pear becomes available and is selected
    ObjectManager& pear = Obj("pear");
    ASSERT_EQ(objects->selectedObject, &pear);
    Type(u"PE", pear);
    game->AddHint();
    Frames(125);
    // The keyboard and the hint may differ from run to run, so the expected values are copied from
    // the board instead of being written out.
    const std::string saved = Text();
    const std::u16string pearKeys = pear.keyboardLayout;
    const std::u16string pearLetters = pear.filledWord;
    const std::vector<bool> pearClues = pear.clueChars;
    const int cursor = pear.filledWordIndex;

    Rebuild();
    ObjectManager* selected = SavedStateManager::Restore(saved, objects->objects());
    // Rebuild makes the objects anew, so they are looked up again through Obj; the references
    // taken above belong to the earlier board.
    EXPECT_EQ(selected, &Obj("pear"));
    // Text reads the selection from the board, so the returned object is put there before the two
    // texts are compared.
    objects->selectedObject = selected;
    EXPECT_EQ(Obj("apple").state, ObjectState::Completed);
    EXPECT_EQ(Obj("pear").keyboardLayout, pearKeys);
    EXPECT_EQ(Obj("pear").filledWord, pearLetters);
    EXPECT_EQ(Obj("pear").clueChars, pearClues);
    EXPECT_EQ(Obj("pear").filledWordIndex, cursor);
    EXPECT_EQ(Text(), saved) << "what is restored saves the same again";
}

TEST_F(SavedState, TheFormatIsOneRecordPerWordObject) {
    ObjectManager& ice = Spell("ice");
    Type(u"C", ice);
    const std::string text = Text();
    // Header, then word|cursor|state|letters,|clues|keyboard|keys, ; a space is kept as a letter.
    EXPECT_EQ(text.substr(0, 2), "2;");
    const std::string keys = std::to_string(ice.keyboardKeyIndexes[0]) + "," + std::to_string(ice.keyboardKeyIndexes[1]) +
                             ",-1,-1,-1,-1,-1,-1,-1,;";
    EXPECT_NE(text.find("ICE CREAM|2|2|I,C,, ,,,,,,|000000000|" + engine::Utf16ToUtf8(ice.keyboardLayout) + "|" + keys),
              std::string::npos)
        << text;
}

TEST_F(SavedState, NothingSelectedWritesMinusOne) {
    EXPECT_EQ(SavedStateManager::Serialize(objects->objects(), nullptr).substr(0, 3), "-1;");
}

TEST_F(SavedState, ACorruptRecordStopsTheRestoreAndKeepsWhatCameBefore) {
    // The APPLE record is complete, while PEAR has an x where the cursor number belongs. Records
    // are applied one after the other, so the apple keeps its restored letters.
    const std::string saved = "0;APPLE|1|2|A,P,,,,|00000|APPLEXY|0,1,-1,-1,-1,;PEAR|x|1|,,,,|0000|PEAR|-1,-1,-1,-1,;";
    EXPECT_THROW(SavedStateManager::Restore(saved, objects->objects()), std::runtime_error);
    EXPECT_EQ(Obj("apple").filledWord.substr(0, 2), u"AP");
    EXPECT_EQ(Obj("apple").keyboardLayout, u"APPLEXY");
    EXPECT_EQ(Obj("pear").filledWord, std::u16string(4, 0));
}

struct BrokenCase {
    const char* name;
    const char* record;
};

class BrokenRecords : public SavedState, public testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenRecords, AreRefusedWithoutTouchingTheObject) {
    // The built keyboard has seven keys and the records bring five, so a record that was applied
    // in part would show in the comparison.
    const std::u16string before = Obj("apple").keyboardLayout;
    EXPECT_THROW(SavedStateManager::Restore(std::string("0;") + GetParam().record, objects->objects()),
                 std::runtime_error);
    EXPECT_EQ(Obj("apple").keyboardLayout, before);
}

// Each record has one fault. A full record has seven fields and MissingFields has four;
// TooManyLetters lists six letters for five positions; key 7 is off a keyboard whose indexes run
// from 0 to 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenRecords,
    testing::Values(BrokenCase{"MissingFields", "APPLE|0|1|,,,,,;"},
                    BrokenCase{"StateOutOfRange", "APPLE|0|9|,,,,,|00000|APPLE|-1,-1,-1,-1,-1,;"},
                    BrokenCase{"TwoCharacterLetter", "APPLE|0|1|AP,,,,,|00000|APPLE|-1,-1,-1,-1,-1,;"},
                    BrokenCase{"TooManyLetters", "APPLE|0|1|A,P,P,L,E,X|00000|APPLE|-1,-1,-1,-1,-1,;"},
                    BrokenCase{"KeyOffTheKeyboard", "APPLE|0|1|,,,,,|00000|APPLE|7,-1,-1,-1,-1,;"},
                    BrokenCase{"KeyNotANumber", "APPLE|0|1|,,,,,|00000|APPLE|k,-1,-1,-1,-1,;"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(SavedState, ARecordForAnotherWordIsIgnoredAndAnInterruptedSolveCountsAsSolved) {
    // The first record is for APFEL, but the object's word is APPLE, so its letters are not taken
    // over. PEAR is saved in state 3 with its four letters in place and comes back as completed.
    const std::string saved = "-1;APFEL|1|1|A,,,,,|00000|APFEL|0,-1,-1,-1,-1,;PEAR|0|3|P,E,A,R,|0000|PEAR|0,1,2,3,;";
    EXPECT_EQ(SavedStateManager::Restore(saved, objects->objects()), nullptr);
    EXPECT_EQ(Obj("apple").filledWord, std::u16string(5, 0));
    EXPECT_EQ(Obj("pear").state, ObjectState::Completed);
}

TEST_F(SavedState, TheManagerRestoresOnLevelStartAndSelectsWhenNothingIsSelected) {
    auto& saver = rt.CreateElement("Saver").AddComponent<SavedStateManager>();
    // The text has to be in the store before the event is raised, because the restore happens
    // during Raise; no frame runs before the checks.
    store.SetString("saved_level_5", "-1;APPLE|0|4|A,P,P,L,E,|00000|APPLE|0,1,2,3,4,;");
    GameStateManager::LevelStartedAction.Raise(5);
    EXPECT_EQ(saver.currLevel, 5);
    EXPECT_EQ(Obj("apple").state, ObjectState::Completed);
    EXPECT_EQ(Obj("pear").state, ObjectState::Selected) << "available again after the restore, and chosen";
    EXPECT_EQ(objects->selectedObject, &Obj("pear"));
    // A broken text logs a warning and the level goes on.
    store.SetString("saved_level_6", "x;");
    GameStateManager::LevelStartedAction.Raise(6);
    EXPECT_EQ(CountLogged("is not a number", engine::LogLevel::Warning), 1u);
    saver.Save();
    // The board was not rebuilt for level 6, so the pear, at index 1, is still selected, and Save
    // replaces the broken text under the new level's key.
    EXPECT_TRUE(store.GetString("saved_level_6").starts_with("1;APPLE|"));
}

}  // namespace
