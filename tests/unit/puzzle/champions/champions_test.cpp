/*
 * Plays the champions mode from its word list to the level complete popup, and checks how the
 * intro screen places its parts. StartChampions writes the word list, the letters and the stored
 * counter, starts the level flow, then adds the list, the object manager and the state machine and
 * runs the frame that starts them. The tests type through the state machine's KeyPressed and read
 * the result from the selected word, the store and the game state. The counter is one-based and
 * picks the word, so it links the list, the word shown and the name in the popup.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/currency/economy_fixture.h"
#include "levels/levels_fixture.h"
#include "platform/core/utf.h"
#include "platform/input/input.h"
#include "platform/scene2d/camera.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "popups/level_complete/level_complete_popup_manager.h"
#include "puzzle/champions/champions_intro_scene_manager.h"
#include "puzzle/champions/champions_league_data_manager.h"
#include "puzzle/champions/champions_league_object_manager.h"
#include "puzzle/champions/champions_league_state_manager.h"
#include "puzzle/game_screen.h"
#include "scenes/level_complete_popup.h"

namespace {

using namespace Vantor::Puzzle;
using engine::LogLevel;

// Three words: one with a space, one without an English column of its own.
constexpr const char* kWords = R"("#","id","color","extra_letters","en","DE"
"1","cat","FF8000","2","CAT","KATZE"
"2","ice","8FD3F4","0","ICE CREAM","EIS"
"3","dog","A0D995","1","DOG","HUND"
)";

// Two heading rows: the language above its pair of columns, then letter and weight.
constexpr const char* kLetters = R"("EN","en_weight","DE","de_weight"
"letter","weight","letter","weight"
"E","10","E","0"
"T","5","N","0"
)";

// maxLevels 10, so a champions word completes level 10 again (it pays 10 coins).
std::string LevelsParams() {
    std::string params = levels_test::kLevelsParams;
    // The 15 is the length of the text searched for. If the shared parameters stop containing it,
    // find returns npos and replace throws, so the two must change together.
    params.replace(params.find("\"maxLevels\": 12"), 15, "\"maxLevels\": 10");
    return params;
}

// The champions scene's parts without its interface: the word list, the object manager over a
// camera, the state machine, and the level flow under them.
class Champions : public levels_test::LevelsTest {
  protected:
    Champions() { rt.AddSubsystem<engine::TweenSystem>(rt); }

    void StartChampions(int storedLevel, const char* words = kWords) {
        // Files and counter come first because the modules read them as they start.
        Asset("Data/champions_league.csv", words);
        Asset("Data/dictionary.csv", kLetters);
        // Zero leaves the key unset, which is how a test asks for a player who never opened the
        // mode.
        if (storedLevel) store.SetInt(ChampionsLeagueDataManager::kCurrentLevelKey, storedLevel);
        StartAnalytics();
        StartEconomy();
        StartData(LevelsParams());
        StartActions();
        actions->levelCompletePopupPrefab = scenes::LevelCompletePopup();
        // One past the last level of the map, 10: every level is done, and a champions word must
        // not move this on.
        data->CurrLevel = 11;
        actions->SetSelectedLevel(11);

        list = &AddModule<ChampionsLeagueDataManager>("ChampionsLeagueDataManager");
        camera = &AddModule<engine::Camera>("SceneCamera");
        objects = &AddModule<ChampionsLeagueObjectManager>("Objects");
        // Camera and popup canvas are wired before the frame at the end, which brings up the first
        // word.
        objects->gameCamera = camera;
        popups = &rt.CreateElement("PopupCanvas");
        game = &AddModule<ChampionsLeagueStateManager>("GameCanvas");
        game->popupCanvas = popups;
        Frames(1);  // the scene's start
    }
    // Uses EXPECT because ASSERT returns without a value and would not compile in a function that
    // returns a reference. The test must have a word on the board; the empty list test reads
    // selectedObject instead.
    ObjectManager& Word() {
        EXPECT_NE(objects->selectedObject, nullptr);
        return *objects->selectedObject;
    }
    // Presses the first key with this letter that the word does not hold yet. ICE CREAM needs two
    // C keys and two E keys, and a plain search would return the first of each twice.
    void Press(char16_t letter) {
        ObjectManager& o = Word();
        for (int k = 0; k < int(o.keyboardLayout.size()); ++k) {
            bool used = false;
            for (int held : o.keyboardKeyIndexes) used = used || held == k;
            if (o.keyboardLayout[size_t(k)] == letter && !used) return game->KeyPressed(letter, k);
        }
        ADD_FAILURE() << "no free key for the letter";
    }
    // Takes the letters without the space, as the space has no key: ICE CREAM is typed as
    // ICECREAM.
    void Type(const std::u16string& letters) {
        for (char16_t c : letters) Press(c);
    }
    // One frame more than the time needs, so cutting the product to a whole number never falls
    // short: one second runs 61 frames.
    void Seconds(double s) { Frames(int(s * 60) + 1); }

    ChampionsLeagueDataManager* list = nullptr;
    engine::Camera* camera = nullptr;
    ChampionsLeagueObjectManager* objects = nullptr;
    ChampionsLeagueStateManager* game = nullptr;
    engine::Element* popups = nullptr;
};

TEST_F(Champions, TheListIsReadInFileOrderWithItsColoursAndLanguages) {
    StartChampions(0);
    ASSERT_EQ(list->words.size(), 3u);
    EXPECT_EQ(list->currLevel, 1) << "a counter never stored starts at 1";
    const ChampionsLeagueData& cat = list->words[0];
    EXPECT_EQ(cat.id, "cat");
    EXPECT_NEAR(cat.color.r, 1, 1e-6);
    // Hex 80 is 128. The file gives no alpha, which comes out as 1.
    EXPECT_NEAR(cat.color.g, 128 / 255.0, 1e-6);
    EXPECT_NEAR(cat.color.b, 0, 1e-6);
    EXPECT_EQ(cat.color.a, 1);
    EXPECT_EQ(cat.extraLetters, 2);
    EXPECT_EQ(cat.Word("en"), "CAT") << "codes compare in upper case";
    EXPECT_EQ(cat.Word("DE"), "KATZE");
    EXPECT_EQ(cat.Word("IT"), "CAT") << "a language without a column takes the first one";
}

// A bad field costs only that field: the unreadable colour falls back to a default and the
// unreadable count to 0. The row that is cut short is dropped, which leaves two words, and each of
// the three rows reports one error.
TEST_F(Champions, BrokenRowsAreReportedAndTheRestIsKept) {
    StartChampions(0, R"("#","id","color","extra_letters","EN"
"1","sun","orange","2","SUN"
"2","moon","102030","lots","MOON"
"3","star"
)");
    ASSERT_EQ(list->words.size(), 2u);
    EXPECT_EQ(list->words[0].color, engine::Color::Rgb(255, 244, 226)) << "a colour that is not RRGGBB";
    EXPECT_EQ(list->words[1].extraLetters, 0);
    EXPECT_EQ(ErrorsContaining("Data/champions_league.csv, row "), 3u);
}

struct StoredCase {
    int stored;
    int expected;
};
class StoredCounter : public Champions, public testing::WithParamInterface<StoredCase> {};

// The corrected counter must also be written back, not just used for this visit.
TEST_P(StoredCounter, BeyondTheListStartsItOver) {
    const StoredCase& c = GetParam();
    StartChampions(c.stored);
    EXPECT_EQ(list->currLevel, c.expected);
    EXPECT_EQ(store.GetInt(ChampionsLeagueDataManager::kCurrentLevelKey), c.expected);
    // The counter starts at 1 and the list at 0, hence the minus one. The board holds upper case
    // UTF-16, so the list's word is converted before comparing.
    EXPECT_EQ(Word().word,
              engine::ToUpperLatin(engine::Utf8ToUtf16(list->words[size_t(c.expected - 1)].Word("EN"))));
}

// The list has three words: 2 and 3 stay, 4 is the first value beyond it, and a negative one
// starts over too. A stored zero cannot be a case, as StartChampions takes 0 for nothing stored.
INSTANTIATE_TEST_SUITE_P(Cases, StoredCounter,
                         testing::Values(StoredCase{2, 2}, StoredCase{3, 3}, StoredCase{4, 1},
                                         StoredCase{60, 1}, StoredCase{-2, 1}));

// Reads the store after every step, so each advance is shown to be saved at once. Six steps from 1
// make two full rounds.
TEST_F(Champions, TheCounterRunsThroughTheListAndStartsOver) {
    StartChampions(0);
    std::vector<int> stored;
    for (int i = 0; i < 6; ++i) {
        list->LevelComplete();
        stored.push_back(store.GetInt(ChampionsLeagueDataManager::kCurrentLevelKey));
    }
    EXPECT_EQ(stored, (std::vector<int>{2, 3, 1, 2, 3, 1}));
}

TEST_F(Champions, TheWordObjectFillsTheBoardOnItsColour) {
    StartChampions(0);
    ObjectManager& cat = Word();
    EXPECT_EQ(cat.element().name(), "cat");
    EXPECT_EQ(cat.element().transform().localPosition, (engine::Vec3{0.3f, 0.3f, 0}));
    EXPECT_EQ(cat.state, ObjectState::Selected);
    EXPECT_EQ(cat.word, u"CAT");
    EXPECT_EQ(cat.keyboardLayout.size(), 5u) << "three letters and two decoys";
    // Asks only that each letter is present; the order of the keys and the choice of decoys are
    // left open.
    for (char16_t c : std::u16string(u"CAT")) EXPECT_NE(cat.keyboardLayout.find(c), std::u16string::npos);
    EXPECT_EQ(camera->backgroundColor, engine::Color::Rgb(255, 128, 0));
    EXPECT_EQ(cat.element().child(0)->name(), "Backlight");
}

TEST_F(Champions, ASpaceIsAGapWithNoKey) {
    StartChampions(2);
    ObjectManager& ice = Word();
    EXPECT_EQ(ice.word, u"ICE CREAM");
    // The space is in place before any key is pressed.
    EXPECT_EQ(ice.filledWord[3], u' ');
    // Nine characters less the space, with no extra letters for this word.
    EXPECT_EQ(ice.keyboardLayout.size(), 8u);
    EXPECT_EQ(ice.keyboardLayout.find(u' '), std::u16string::npos);
    Type(u"ICE");
    // I, C and E fill slots 0 to 2; slot 3 is the space, so the cursor rests on 4.
    EXPECT_EQ(ice.filledWordIndex, 4) << "typing steps over the space";
}

TEST_F(Champions, AKeyAfterAClearedSlotOverwritesTheTypedLetterAhead) {
    StartChampions(0);  // CAT
    // Takes the letter's first key even when the word already holds it. Press would not do: A is
    // still held in the last slot when it is pressed for the middle one.
    auto key = [&](char16_t c) { game->KeyPressed(c, int(Word().keyboardLayout.find(c))); };
    key(u'C'), key(u'T'), key(u'A');
    ASSERT_EQ(Word().wordFillState, WordFillState::Error);
    Seconds(1);  // the wrong word's pause
    ASSERT_EQ(game->state, GameState::Playing);
    WordLetterManager middle;
    // Only the index matters, so a letter object that is not on the board is enough.
    middle.letterIndex = 1;
    game->LetterSelected(middle);
    EXPECT_EQ(Word().filledWordIndex, 1);
    key(u'A');
    EXPECT_EQ(Word().filledWordIndex, 2) << "a typed letter ahead is not skipped";
    // The word now reads CAA, full again but wrong, so its pause has to pass before the next key.
    Seconds(1);
    key(u'T');
    EXPECT_EQ(Word().filledWord, u"CAT") << "the next key replaced the letter under the cursor";
    EXPECT_EQ(Word().wordFillState, WordFillState::Completed);
}

TEST_F(Champions, KeysCountOnlyWhilePlaying) {
    StartChampions(0);
    for (GameState s : {GameState::Paused, GameState::Waiting, GameState::Tutorial, GameState::Tap}) {
        game->state = s;
        Press(u'C');
    }
    // An empty slot holds a null character, so three of them mean that no key got through.
    EXPECT_EQ(Word().filledWord, std::u16string(3, u'\0'));
}

TEST_F(Champions, SolvingStoresTheNextCounterAtOnceAndEndsTheVisitLikeALevel) {
    StartChampions(2);
    const int64_t coins = Coins();
    Type(u"ICECREAM");
    EXPECT_EQ(CountLogged("Analytics event: champions_level_completed {\"level\":2}", LogLevel::Info), 1u);
    EXPECT_EQ(store.GetInt(ChampionsLeagueDataManager::kCurrentLevelKey), 3) << "stored before the tap";
    EXPECT_EQ(game->state, GameState::Waiting);
    EXPECT_EQ(Word().state, ObjectState::Unlocked);
    // The state goes from Waiting to Completed_Anim within two seconds and to Tap within two more;
    // only the tap leads on to Completed.
    Seconds(2);
    EXPECT_EQ(game->state, GameState::Completed_Anim);
    EXPECT_EQ(Word().state, ObjectState::Unlocked) << "no further word in the same visit";
    Seconds(2);
    ASSERT_EQ(game->state, GameState::Tap);

    std::vector<int32_t> completed;
    // Subscribed just before the tap, so the list shows what the tap itself completes.
    auto sub = Vantor::Level::LevelActionsManager::OnLevelComplete.Subscribe(
        [&](int32_t level, float, int64_t, const auto*) { completed.push_back(level); });
    rt.Get<engine::Input>().InjectTap({540, 960});
    Frames(1);
    EXPECT_EQ(game->state, GameState::Completed);
    // The last level of the map completed again: its reward, its popup; progress stays.
    EXPECT_EQ(Coins(), coins + 10);
    EXPECT_EQ(completed, std::vector<int32_t>{10});
    EXPECT_EQ(data->CurrLevel, 11);
    EXPECT_EQ(actions->getSelectedLevel(), 11);
    auto* popup = popups->GetComponentInChildren<Vantor::Level::LevelCompletePopupManager>(true);
    ASSERT_NE(popup, nullptr);
    // The stored counter is already 3 here, so the popup cannot take its number from there.
    EXPECT_EQ(popup->levelText->text(), "Champions 2") << "the popup names the word solved";
}

TEST_F(Champions, AHintRevealsALetterAndRaisesTheModesOwnEvent) {
    StartChampions(0);
    int ownHints = 0, gameHints = 0;
    // Both classes have an event of this name. Listening to both shows that the hint raises one
    // and leaves the other silent.
    auto own = ChampionsLeagueStateManager::CoinHintAction.Subscribe([&] { ++ownHints; });
    auto other = GameStateManager::CoinHintAction.Subscribe([&] { ++gameHints; });
    const int64_t coins = Coins();
    game->CoinClueButtonPressed();
    EXPECT_EQ(Coins(), coins - 25);
    EXPECT_EQ(ownHints, 1);
    EXPECT_EQ(gameHints, 0) << "champions hints are not the game screen's";
    int revealed = 0;
    // Each flag adds one, so the sum is the number of letters shown.
    for (bool c : Word().clueChars) revealed += c;
    EXPECT_EQ(revealed, 1);
    EXPECT_EQ(game->state, GameState::Waiting);
}

// The list has its heading row and no words, so the state machine has to run without a selected
// word.
TEST_F(Champions, AnEmptyListShowsNoWordAndSaysSo) {
    StartChampions(0, "\"#\",\"id\",\"color\",\"extra_letters\",\"EN\"\n");
    EXPECT_EQ(objects->selectedObject, nullptr);
    EXPECT_EQ(ErrorsContaining("No champions word to play"), 1u);
    game->KeyPressed(u'A', 0);  // nothing to type into, nothing breaks
}

// The intro's five elements, placed by the screen's shape.
struct IntroCase {
    int width, height;
    float scale, icon, title, separator, message, button;
};
// Needs only the bare runtime: the intro's layout uses no words, levels or economy.
class IntroLayout : public testing_support::RuntimeTest, public testing::WithParamInterface<IntroCase> {};

TEST_P(IntroLayout, FollowsTheScreenShape) {
    const IntroCase& c = GetParam();
    engine::ui::CanvasSystem::Of(rt).SetScreen(c.width, c.height);
    // Created inactive, so the five parts can be assigned before activation makes the manager
    // place them.
    engine::Element& screen = rt.CreateElement("Intro", false);
    auto& intro = screen.AddComponent<ChampionsIntroSceneManager>();
    engine::Element* parts[5];
    for (int i = 0; i < 5; ++i) {
        parts[i] = &screen.AddChild("Part " + std::to_string(i));
        // Off centre on both axes, so the layout has to write x as well as y to pass.
        parts[i]->rect().anchoredPosition = {40, 40};
    }
    intro.iconTr = parts[0], intro.titleTr = parts[1], intro.separatorTr = parts[2];
    intro.messageTr = parts[3], intro.buttonTr = parts[4];
    screen.SetActive(true);
    // In the same order as the parts above, as the loop pairs them by index.
    const float ys[5] = {c.icon, c.title, c.separator, c.message, c.button};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(parts[i]->rect().anchoredPosition, (engine::Vec2{0, ys[i]})) << i;
        EXPECT_EQ(parts[i]->transform().localScale, (engine::Vec3{c.scale, c.scale, 1})) << i;
    }
}

// Height over width runs from about 2.17 through 1.78 and 1.6 to 1.33. The two middle screens
// share the scale 0.9 but not the positions, so the scale alone does not decide the layout.
INSTANTIATE_TEST_SUITE_P(Shapes, IntroLayout,
                         testing::Values(IntroCase{1080, 2340, 1, -235, -1365, -1449, -1585, 139},
                                         IntroCase{1080, 1920, 0.9f, -118, -1134, -1209, -1332, 35},
                                         IntroCase{1200, 1920, 0.9f, -34, -1051, -1126, -1249, 0},
                                         IntroCase{1536, 2048, 0.7f, -63, -854, -912, -1007, 0}));

}  // namespace
