/*
 * Drives the word-typing rules of the puzzle through the game, object and keyboard calls, on a
 * small board that SetUp builds afresh for a test. A test picks an object with Spell, feeds keys
 * through Type or KeyPressed, and runs Frames where a timed sequence has to end before the next
 * step. What is checked is the shared state left behind: the letters and cursor of the object, its
 * fill state and the state of the game.
 */
#include <gtest/gtest.h>

#include "puzzle_fixture.h"

namespace {

using namespace puzzle_test;

class WordEntry : public PuzzleTest {
protected:
    void SetUp() override {
        Build(R"("apple","0","0","0","1","",""
"pear","0","0","0","1","",""
"ice","0","0","0","1","","EN,1"
)");
    }
};

TEST_F(WordEntry, TypingSkipsFixedPositionsAndStopsAtTheEnd) {
    ObjectManager& ice = Spell("ice");
    EXPECT_EQ(ice.filledWordIndex, 1);  // I is given
    Type(u"CE", ice);
    EXPECT_EQ(ice.filledWordIndex, 4);  // over the space
    Type(u"CREAM", ice);
    EXPECT_EQ(ice.filledWord, u"ICE CREAM");
    EXPECT_EQ(ice.wordFillState, WordFillState::Completed);
    EXPECT_EQ(game->state, GameState::Waiting);
}

TEST_F(WordEntry, AFullWrongWordTakesFurtherKeysOnItsLastLetterWithoutASecondError) {
    ObjectManager& pear = Spell("pear");
    Type(u"PERA", pear);
    Frames(70);
    // The test stops here if the error sequence has not ended, since a key pressed while the game
    // is Waiting would not exercise the overwrite.
    ASSERT_EQ(game->state, GameState::Playing);
    game->KeyPressed(u'X', 9);
    // The cursor rests on 3, so X replaces the A there and PERA becomes PERX.
    EXPECT_EQ(pear.filledWord, u"PERX");
    EXPECT_EQ(pear.filledWordIndex, 3);
    EXPECT_EQ(game->state, GameState::Playing) << "still wrong: no second error sequence";
}

TEST_F(WordEntry, WrongWordBlocksInputForASecond) {
    ObjectManager& pear = Spell("pear");
    Type(u"PERA", pear);
    EXPECT_EQ(pear.wordFillState, WordFillState::Error);
    EXPECT_EQ(game->state, GameState::Waiting);
    EXPECT_EQ(pear.filledWordIndex, 3) << "the cursor stays on the last letter typed";
    Frames(70);
    EXPECT_EQ(game->state, GameState::Playing);
}

TEST_F(WordEntry, TappingASlotClearsItAndMovesTheCursorThere) {
    ObjectManager& pear = Spell("pear");
    Type(u"PERA", pear);
    Frames(70);
    WordLetterManager slot;
    // Only the index matters for the tap: slot 2 holds the R of PERA.
    slot.letterIndex = 2;
    game->LetterSelected(slot);
    EXPECT_EQ(pear.filledWord[2], 0);
    EXPECT_EQ(pear.keyboardKeyIndexes[2], -1);
    EXPECT_EQ(pear.filledWordIndex, 2);
    EXPECT_EQ(pear.wordFillState, WordFillState::Filling);
    // The cursor does not wrap: typing into 2 with 3 already filled keeps it on 2.
    game->KeyPressed(u'A', pear.keyboardLayout.find(u'A') == std::u16string::npos ? 0 : int(pear.keyboardLayout.find(u'A')));
    EXPECT_EQ(pear.filledWordIndex, 2);
}

TEST_F(WordEntry, FixedSlotsAndOtherStatesIgnoreTaps) {
    ObjectManager& ice = Spell("ice");
    WordLetterManager given, gap;
    given.letterIndex = 0;
    gap.letterIndex = 3;
    game->LetterSelected(given);
    game->LetterSelected(gap);
    EXPECT_EQ(ice.filledWord[0], u'I');
    EXPECT_EQ(ice.filledWordIndex, 1);
    game->state = GameState::Tutorial;
    WordLetterManager empty;
    // Slot 5 is the R of CREAM, neither given nor a gap, so it is the Tutorial state alone that
    // makes the tap do nothing.
    empty.letterIndex = 5;
    game->LetterSelected(empty);
    EXPECT_EQ(ice.filledWordIndex, 1);
}

TEST_F(WordEntry, SolvingSelectsTheFirstLockedObjectAndTellsTheWordCount) {
    ObjectManager& pear = Spell("pear");
    std::vector<std::pair<int, int>> words;
    // Declared after words, so the subscription goes before the vector its callback writes to.
    auto sub = GameStateManager::CompletedWordAction.Subscribe([&](int level, int word) { words.push_back({level, word}); });
    Type(u"PEAR", pear);
    EXPECT_EQ(pear.state, ObjectState::Unlocked);
    Frames(125);
    EXPECT_EQ(pear.state, ObjectState::Completed);
    EXPECT_EQ(objects->selectedObject, &Obj("apple")) << "the first Locked object in board order";
    EXPECT_EQ(Obj("apple").state, ObjectState::Selected);
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0].second, 1);
    EXPECT_EQ(game->state, GameState::Playing);
}

TEST_F(WordEntry, TappingAnotherObjectKeepsTheLettersOfTheFirst) {
    ObjectManager& pear = Spell("pear");
    Type(u"PE", pear);
    ObjectManager& apple = Obj("apple");
    objects->SelectedObject(apple);
    EXPECT_EQ(pear.state, ObjectState::Locked);
    EXPECT_EQ(apple.state, ObjectState::Selected);
    objects->SelectedObject(pear);
    EXPECT_EQ(pear.filledWord.substr(0, 2), u"PE");
    // Not while a sequence runs.
    game->state = GameState::Waiting;
    objects->SelectedObject(apple);
    EXPECT_EQ(pear.state, ObjectState::Selected);
}

TEST_F(WordEntry, LastWordCompletesTheLevelAfterItsAnimations) {
    // With the other two objects set to Completed directly, pear is the last open word and solving
    // it must end the level.
    Obj("apple").SetState(ObjectState::Completed);
    Obj("ice").SetState(ObjectState::Completed);
    ObjectManager& pear = Spell("pear");
    Type(u"PEAR", pear);
    Frames(125);
    EXPECT_EQ(game->state, GameState::Completed_Anim);
    // The first 125 frames finish the word and start the level's own animation; this second run
    // carries that one through to Tap.
    Frames(125);
    EXPECT_EQ(game->state, GameState::Tap);
}

}  // namespace
