/*
 * Checks what a hint does to the word being spelled: the revealed slot gets its right letter and a
 * key of the keyboard, becomes fixed, and no other slot keeps that key. The tests select an object
 * with Spell, call AddHint and then read clueChars, filledWord, keyboardKeyIndexes and the cursor.
 * AddHint leaves the game in Waiting, so a test that reveals several letters either runs frames or
 * sets the state back to Playing between two calls.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "puzzle_fixture.h"

namespace {

using namespace puzzle_test;

class Hints : public PuzzleTest {
protected:
    // Reveals until position p is the one revealed, on copies of the same start.
    void SetUp() override {
        Build(R"("apple","0","0","0","1","","EN,1"
"pear","0","0","0","1","",""
"cat","0","0","0","1","",""
)");
    }
    // Each bool adds 0 or 1, so the sum is the number of revealed positions.
    int Revealed(const ObjectManager& o) const {
        int n = 0;
        for (bool c : o.clueChars) n += c;
        return n;
    }
};

TEST_F(Hints, ARevealIsFixedHoldsAKeyAndTheKeyLeavesOtherPositions) {
    ObjectManager& cat = Spell("cat");
    // C and A typed in the wrong places: whichever is revealed, its key leaves the other slot.
    Type(u"AC", cat);
    game->AddHint();
    ASSERT_EQ(Revealed(cat), 1);
    // The assertion above guarantees a hit; without one, find would return end and p would be 3,
    // one past the last letter of CAT.
    const int p = int(std::find(cat.clueChars.begin(), cat.clueChars.end(), true) - cat.clueChars.begin());
    EXPECT_EQ(cat.filledWord[size_t(p)], cat.word[size_t(p)]);
    const int key = cat.keyboardKeyIndexes[size_t(p)];
    ASSERT_GE(key, 0);
    EXPECT_EQ(cat.keyboardLayout[size_t(key)], cat.word[size_t(p)]);
    for (int q = 0; q < cat.length(); ++q) {
        if (q == p) continue;
        EXPECT_NE(cat.keyboardKeyIndexes[size_t(q)], key) << "a key is held by one position";
    }
    EXPECT_TRUE(cat.IsFixed(p));
    EXPECT_EQ(game->usedHintKeyIndexes, std::vector<int>{key});
    EXPECT_EQ(game->state, GameState::Waiting);
}

TEST_F(Hints, EveryFreePositionIsRevealedOnceAndTheWordSolves) {
    ObjectManager& pear = Spell("pear");
    for (int i = 0; i < 4; ++i) {
        game->AddHint();
        EXPECT_EQ(Revealed(pear), i + 1);
        // The frames let the Waiting state left by AddHint end before the next hint is asked for.
        Frames(125);
    }
    EXPECT_EQ(pear.filledWord, u"PEAR");
    // Distinct keys for every revealed letter.
    std::vector<int> keys = pear.keyboardKeyIndexes;
    // adjacent_find compares neighbours, so equal keys are found once the list is sorted. The sort
    // works on a copy and leaves the key of each position in pear as it was.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
    Frames(125);
    EXPECT_EQ(pear.state, ObjectState::Completed);
}

TEST_F(Hints, AWordWithNoFreePositionTakesNoHint) {
    ObjectManager& cat = Spell("cat");
    for (int i = 0; i < 3; ++i) {
        game->AddHint();
        game->state = GameState::Playing;  // no waiting between the reveals
    }
    ASSERT_EQ(Revealed(cat), 3);
    int hints = 0;
    auto sub = GameStateManager::CoinHintAction.Subscribe([&] { ++hints; });
    game->usingCoinHint = true;
    game->AddHint();
    game->CoinClueButtonPressed();
    EXPECT_EQ(hints, 0);
    EXPECT_EQ(Revealed(cat), 3);
}

TEST_F(Hints, APredefinedLetterKeepsItsKeyBesideARevealOfTheSameLetter) {
    // APPLE with its A given: reveal the P positions and the E; the given A stays.
    ObjectManager& apple = Spell("apple");
    const int givenKey = apple.keyboardKeyIndexes[0];
    // Four hints fill the four positions after the given A: both P's, the L and the E.
    for (int i = 0; i < 4; ++i) {
        game->AddHint();
        game->state = GameState::Playing;
    }
    EXPECT_TRUE(apple.predefinedChars[0]);
    EXPECT_EQ(apple.keyboardKeyIndexes[0], givenKey);
    EXPECT_EQ(apple.filledWord, u"APPLE");
    EXPECT_NE(apple.keyboardKeyIndexes[1], apple.keyboardKeyIndexes[2]) << "two hints on P take two keys";
}

TEST_F(Hints, ARevealAtTheCursorMovesItToTheNearestFreePosition) {
    ObjectManager& pear = Spell("pear");
    // Force the draw onto the cursor: every other position fixed.
    pear.clueChars = {true, false, true, true};
    // The braces keep the 0 that marks the empty slot as a real character. Built from a plain
    // literal, the string would end at that 0 and hold just the P.
    pear.filledWord = std::u16string{u'P', 0, u'A', u'R'};
    pear.filledWordIndex = 1;
    game->AddHint();
    EXPECT_EQ(pear.filledWordIndex, 4) << "no free position is left: past the end";
    EXPECT_EQ(pear.filledWord, u"PEAR");
}

TEST_F(Hints, TheNextObjectsKeysAreNotBlockedByEarlierHints) {
    ObjectManager& cat = Spell("cat");
    game->AddHint();
    Frames(125);
    ObjectManager& pear = Obj("pear");
    game->state = GameState::Playing;
    // The hint on CAT has put a key index in usedHintKeyIndexes. Such an index counts keys on one
    // object's keyboard, so selecting PEAR has to empty the list, or a number from CAT's keyboard
    // would be held against PEAR's.
    objects->SelectedObject(pear);
    EXPECT_TRUE(game->usedHintKeyIndexes.empty());
    (void)cat;
}

}  // namespace
