/*
 * Checks how the rows of a level table become a board: positions, start states, words, keyboards,
 * given letters and predecessors. The tests build a board from rows that refer to the tables in
 * the fixture, then look at the resulting objects and at the logged errors. Bad rows must not stop
 * the build, so several tests expect a logged message together with a usable rest of the board.
 */
#include <gtest/gtest.h>

#include "presentation/language/language_action_manager.h"
#include "presentation/language/language_manager.h"
#include "puzzle_fixture.h"

namespace {

using namespace puzzle_test;

class Board : public PuzzleTest {};

TEST_F(Board, BuildsItemsAndWordObjectsInBoardOrder) {
    Build(R"("bg","0","0","0","1","",""
"cook","10","710","1","1","",""
"apple","100","200","2","0.5","",""
"pear","0","0","2","1","apple","EN,1,3"
)");
    // The background and the character are no word objects, so two of the four rows are counted
    // here.
    ASSERT_EQ(objects->objects().size(), 2u);
    EXPECT_EQ(objects->objects()[0]->id(), "apple");
    ObjectManager& apple = Obj("apple");
    // Top-left corner in board pixels to bottom-left in scene units; depth negated.
    const auto p = apple.element().transform().localPosition;
    EXPECT_FLOAT_EQ(p.x, 1.0f);
    // The picture of the apple is 128 high and its top is 200 below the board's top, which gives
    // (1080 - 128 - 200) / 100 = 7.52. The height goes in unscaled, although the row has a scale
    // of 0.5.
    EXPECT_FLOAT_EQ(p.y, (1080.0f - 128 - 200) / 100);
    EXPECT_FLOAT_EQ(p.z, -2);
    EXPECT_FLOAT_EQ(apple.element().transform().localScale.x, 0.5f);
    EXPECT_EQ(apple.tutorialPosition.x, 1);
    EXPECT_EQ(apple.state, ObjectState::Locked);
    // The pear names the apple as predecessor, and the apple is not completed yet.
    EXPECT_EQ(Obj("pear").state, ObjectState::Unavailable);
    EXPECT_EQ(Obj("pear").predecessors.size(), 1u);
}

TEST_F(Board, KeyboardHoldsTheWordsLettersAndItsDecoys) {
    Build(R"("apple","0","0","0","1","",""
"pear","0","0","0","1","",""
"cat","0","0","0","1","",""
"ice","0","0","0","1","",""
)");
    // The order of the keys is not part of what is checked, so the keyboards are compared as
    // sorted letters.
    auto sorted = [](std::u16string s) {
        std::sort(s.begin(), s.end());
        return s;
    };
    // Two decoys for APPLE, none for PEAR, a negative count is none; decoys by letter weight.
    const std::u16string apple = sorted(Obj("apple").keyboardLayout);
    // Five letters of APPLE and two decoys make seven keys.
    EXPECT_EQ(apple.size(), 7u);
    for (char16_t c : std::u16string(u"APPLE")) EXPECT_NE(apple.find(c), std::u16string::npos);
    EXPECT_EQ(sorted(Obj("pear").keyboardLayout), sorted(u"PEAR"));
    EXPECT_EQ(sorted(Obj("cat").keyboardLayout), sorted(u"CAT"));
    // A space is a fixed gap with no key.
    ObjectManager& ice = Obj("ice");
    EXPECT_EQ(ice.word, u"ICE CREAM");
    EXPECT_EQ(ice.filledWord[3], u' ');
    EXPECT_TRUE(ice.IsFixed(3));
    // ICE CREAM has eight letters and one decoy; the space adds no key, so there are nine.
    EXPECT_EQ(ice.keyboardLayout.size(), 9u);
}

// The helpers text holds groups separated by underscores, each a language code followed by
// positions that count from 1, while predefined and cursor count from 0.
struct HelperCase {
    const char* name;
    const char* helpers;
    std::vector<bool> predefined;
    int cursor;
};

class PredefinedLetters : public PuzzleTest, public testing::WithParamInterface<HelperCase> {};

TEST_P(PredefinedLetters, ComeFromTheGroupOfTheLanguage) {
    const auto& c = GetParam();
    Build(std::string("\"apple\",\"0\",\"0\",\"0\",\"1\",\"\",\"") + c.helpers + "\"\n");
    ObjectManager& apple = Obj("apple");
    EXPECT_EQ(apple.predefinedChars, c.predefined);
    EXPECT_EQ(apple.filledWordIndex, c.cursor);
    for (size_t p = 0; p < apple.word.size(); ++p) {
        // Letters that are not given have no expected content here; a given one must show the
        // right letter and hold a key with that letter.
        if (!c.predefined[p]) continue;
        EXPECT_EQ(apple.filledWord[p], apple.word[p]);
        ASSERT_GE(apple.keyboardKeyIndexes[p], 0);
        EXPECT_EQ(apple.keyboardLayout[size_t(apple.keyboardKeyIndexes[p])], apple.word[p]);
    }
}

// With "EN,1,3" the first free index is 1, so the cursor starts there. With "EN,1,2,9,x" the 9
// lies past the five letters and x is no number; both are passed over, and the cursor moves behind
// the two given letters to 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, PredefinedLetters,
    testing::Values(HelperCase{"FirstAndThird", "EN,1,3", {true, false, true, false, false}, 1},
                    HelperCase{"LowerCaseCode", "en,2", {false, true, false, false, false}, 0},
                    HelperCase{"OtherLanguageOnly", "DE,1,3", {false, false, false, false, false}, 0},
                    HelperCase{"LeadingRunMovesTheCursor", "EN,1,2,9,x", {true, true, false, false, false}, 2},
                    HelperCase{"GroupsSeparated", "DE,1_EN,5", {false, false, false, false, true}, 0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(Board, BrokenRowsAreSkippedWithOneErrorEach) {
    Build(R"("apple","0","0","0","1",""
"unknown","0","0","0","1","",""
"pear","0","0","0","1","",""
"pear","5","5","0","1","",""
"odd","0","0","0","1","",""
"cat","0","0","0","1","cat,nobody, pear",""
)");
    EXPECT_EQ(objects->Find("apple"), nullptr);
    // Rows count from the first one after the header. The apple row lacks its last cell and has
    // six instead of seven.
    EXPECT_EQ(Errors("row 1: it has 6 cells"), 1u);
    EXPECT_EQ(Errors("no object \"unknown\""), 1u);
    EXPECT_EQ(Errors("\"pear\" is already on the board"), 1u);
    ASSERT_EQ(objects->objects().size(), 2u);  // pear and cat; the odd kind makes nothing
    // Unknown ids, itself and ids with stray spaces are no predecessors.
    EXPECT_TRUE(Obj("cat").predecessors.empty());
    EXPECT_EQ(Obj("cat").state, ObjectState::Locked);
}

TEST_F(Board, WordsFallBackToEnglishAndObjectsWithoutAWordAreLeftOut) {
    AddModule<Vantor::Language::LanguageManager>("Languages").SetCurrentLanguage(Vantor::Language::Language::German);
    AddModule<Vantor::Language::LanguageActionManager>("LanguageActions");
    // With another language the fallback would not be reached, so the test makes sure of the code
    // before it builds.
    ASSERT_EQ(OrvelloLanguageManager::GetCountryCode(), "DE");
    Build(R"("nest","0","0","0","1","",""
"ghost","0","0","0","1","",""
)");
    // NEST has an empty DE cell and falls back to EN with a warning. The ghost's word id is in no
    // row of the word table, so there is nothing to fall back to and the object is left out.
    EXPECT_EQ(Obj("nest").word, u"NEST");
    EXPECT_EQ(CountLogged("\"nest\" has no DE text", engine::LogLevel::Warning), 1u);
    EXPECT_EQ(objects->Find("ghost"), nullptr);
    EXPECT_EQ(Errors("the object \"ghost\" has no word \"nothing\""), 1u);
}

TEST_F(Board, APredecessorCircleIsBrokenWithOneError) {
    Build(R"("apple","0","0","0","1","pear",""
"pear","0","0","0","1","cat",""
"cat","0","0","0","1","apple",""
"nest","0","0","0","1","cat",""
)");
    // The build ends; the circle's members start available, the one waiting on them does not.
    EXPECT_EQ(Errors("wait for each other in a circle"), 1u);
    EXPECT_EQ(Obj("apple").state, ObjectState::Locked);
    EXPECT_EQ(Obj("pear").state, ObjectState::Locked);
    EXPECT_EQ(Obj("cat").state, ObjectState::Locked);
    EXPECT_TRUE(Obj("nest").initialized);
}

TEST_F(Board, AnObjectWithTwoPredecessorsWaitsForBoth) {
    Build(R"("apple","0","0","0","1","",""
"pear","0","0","0","1","",""
"nest","0","0","0","1","apple,pear",""
)");
    ObjectManager& nest = Obj("nest");
    EXPECT_EQ(nest.state, ObjectState::Unavailable);
    // The states are set by hand and VerifyAvailable is called after each, which shows that one
    // completed predecessor out of two is not enough.
    Obj("apple").SetState(ObjectState::Completed);
    nest.VerifyAvailable();
    EXPECT_EQ(nest.state, ObjectState::Unavailable);
    Obj("pear").SetState(ObjectState::Completed);
    nest.VerifyAvailable();
    EXPECT_EQ(nest.state, ObjectState::Locked);
}

TEST_F(Board, DecoyDrawWithNoWeightsGivesTheFirstLetter) {
    // Both DE weights are 0, so there is no weight to draw by and the first letter of the column
    // is taken. The code XX has no column and gives 0.
    EXPECT_EQ(objects->GetRandomKey("DE"), u'E');
    EXPECT_EQ(objects->GetRandomKey("XX"), 0);
}

}  // namespace
