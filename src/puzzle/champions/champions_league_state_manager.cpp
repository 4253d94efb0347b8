/*
 * Runs one champions word from loading to the completion popup. Start loads the word, and the
 * subscriptions made in OnEnable then feed key presses, slot taps and video rewards into the
 * selected object, whose wordFillState tells whether it is solved, wrong or still open.
 * UnlockedWord begins a chain of timed routines that ends in state Tap, where Update waits for a
 * pointer press. The state field is the shared gate: keys, slot taps and hint buttons act only in
 * Playing, so a routine blocks them by setting Waiting and has to set Playing again.
 */
#include "puzzle/champions/champions_league_state_manager.h"

#include <algorithm>

#include "economy/currency/currency_manager.h"
#include "levels/level_actions_manager.h"
#include "levels/level_manager.h"
#include "monetization/rewarded_videos/rewarded_videos_action_manager.h"
#include "platform/core/log.h"
#include "platform/core/utf.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "popups/level_complete/level_complete_popup_manager.h"
#include "presentation/analytics/firebase_analytics_manager.h"
#include "presentation/language/language_action_manager.h"
#include "puzzle/champions/champions_league_data_manager.h"
#include "puzzle/champions/champions_league_object_manager.h"
#include "puzzle/game_screen.h"
#include "puzzle/hint_reveal.h"
#include "screens/popups/popup_template.h"

namespace Vantor::Puzzle {

using engine::Routine;
using Level::LevelActionsManager;

namespace {

// Gives 0 without a LevelManager; TapToContinue then selects level 0 and afterwards level 1.
int32_t MaxLevels() {
    auto* data = Level::LevelManager::instance;
    return data ? data->DefaultParams.maxLevels : 0;
}

}  // namespace

// Without a language module or a matching text, counter 7 still gives "Champions 7", so callers
// always get a string they can show.
std::string ChampionsLeagueStateManager::Title(int championsLevel) {
    const std::string number = std::to_string(championsLevel);
    auto* language = Language::LanguageActionManager::instance;
    const auto text = language ? language->getTextFormat("game_screen", "championgamescreen.title", {number})
                               : std::nullopt;
    return text.value_or("Champions " + number);
}

void ChampionsLeagueStateManager::Awake() {
    // A second manager removes its own element and leaves the first in charge. OnDestroy compares
    // the pointer for the same reason: the duplicate's end must not clear the instance of the one
    // that stays.
    if (instance && instance != this) {
        element().Destroy();
        return;
    }
    instance = this;
}

void ChampionsLeagueStateManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void ChampionsLeagueStateManager::OnEnable() {
    // The events are static and the callbacks capture this, so each subscription is kept in a
    // field for OnDisable to reset. A forgotten one would go on calling into a disabled component.
    keySubscription_ = KeyboardKeyManager::KeyPressedAction.Subscribe(
        [this](char16_t key, int index) { KeyPressed(key, index); });
    letterSubscription_ = WordLetterManager::OnLetterSelected.Subscribe(
        [this](WordLetterManager& slot) { LetterSelected(slot); });
    rewardSubscription_ = RewardedVideos::RewardedVideosActionManager::UserEarnedRewardAction.Subscribe(
        [this](const RewardedVideos::RewardedVideoGO& go) { UserRewardEardedAction(go); });
}

void ChampionsLeagueStateManager::OnDisable() {
    keySubscription_.Reset();
    letterSubscription_.Reset();
    rewardSubscription_.Reset();
}

// Passes over null entries and HUDs that are inactive in the hierarchy.
template <class F>
void ChampionsLeagueStateManager::EachHud(F&& f) {
    for (auto* hud : hudManagers)
        if (hud && hud->element().activeInHierarchy()) f(*hud);
}

ObjectManager* ChampionsLeagueStateManager::Selected() const {
    return ChampionsLeagueObjectManager::instance ? ChampionsLeagueObjectManager::instance->selectedObject
                                                  : nullptr;
}

// The word is loaded before ChampionsLeagueStartedAction is raised, so listeners already find the
// selected object if there is one.
void ChampionsLeagueStateManager::Start() {
    state = GameState::Playing;
    usedHintKeyIndexes.clear();
    LoadNewObject();
    ChampionsLeagueStartedAction.Raise();

    auto* data = ChampionsLeagueDataManager::instance;
    const std::string title = Title(data ? data->currLevel : 1);
    // Inactive HUDs get the title too, which is why EachHud is not used here.
    for (auto* hud : hudManagers)
        if (hud && hud->title) hud->title->SetText(title);

    if (ObjectManager* obj = Selected()) {
        // Moves the cursor past leading letters that are already given: with positions 0 and 1
        // given, typing starts at 2. InWord comes first because it guards the array access. If all
        // positions are given, the index ends outside the word and KeyPressed writes nothing.
        while (obj->InWord(obj->filledWordIndex) && (obj->predefinedChars[size_t(obj->filledWordIndex)] ||
                                                     obj->clueChars[size_t(obj->filledWordIndex)]))
            ++obj->filledWordIndex;
        if (WordManager::instance) WordManager::instance->RefreshIdleState(*obj);
    }
}

void ChampionsLeagueStateManager::LoadNewObject() {
    usedHintKeyIndexes.clear();
    auto* objects = ChampionsLeagueObjectManager::instance;
    if (!objects) return;
    // The old object is dropped and the pointer cleared before NewObject runs. NewObject may
    // return null, and Selected would otherwise go on handing out a destroyed object.
    if (objects->selectedObject) objects->selectedObject->element().Destroy();
    objects->selectedObject = nullptr;
    ObjectManager* obj = objects->NewObject();
    if (!obj) return;
    obj->SetState(ObjectState::Selected);
    if (WordManager::instance) WordManager::instance->InitWord(*obj);
    if (KeyboardManager::instance) KeyboardManager::instance->InitKeyboard(*obj);
}

void ChampionsLeagueStateManager::KeyPressed(char16_t key, int keyIndex) {
    if (state != GameState::Playing) return;
    ObjectManager* obj = Selected();
    if (!obj || obj->wordFillState == WordFillState::Completed) return;
    // Kept from before the edit, so that ErrorWord runs only when the word turns wrong and not
    // again for each key pressed while it stays wrong.
    const WordFillState prev = obj->wordFillState;
    const int i = obj->filledWordIndex;
    if (obj->InWord(i)) {
        obj->filledWord[size_t(i)] = key;
        obj->keyboardKeyIndexes[size_t(i)] = keyIndex;
        // Past fixed positions only: a typed letter ahead is overwritten by the next key.
        int next = i + 1;
        while (obj->InWord(next) && obj->IsFixed(next)) ++next;
        // With position 2 fixed, a key at 1 moves the cursor to 3. When no free position follows,
        // the cursor stays: in a word of four letters a key at 3 leaves it at 3, and the next key
        // replaces that letter.
        obj->filledWordIndex = obj->InWord(next) ? next : i;
        // Has to follow the edit and precede the branches below, which read the new fill state.
        obj->RefreshFillState();
        if (WordManager::instance) WordManager::instance->RefreshIdleState(*obj);
        if (KeyboardManager::instance) KeyboardManager::instance->RefreshKeyboard();
    }
    if (obj->wordFillState == WordFillState::Completed)
        UnlockedWord(*obj);
    else if (obj->wordFillState == WordFillState::Error && prev != WordFillState::Error)
        ErrorWord(*obj, prev);
}

// Takes a typed letter back: the slot is emptied, its key index goes to -1, and the cursor moves
// there so that the next key fills the gap. Fixed letters and solved words are left as they are.
void ChampionsLeagueStateManager::LetterSelected(WordLetterManager& slot) {
    if (state != GameState::Playing) return;
    ObjectManager* obj = Selected();
    if (!obj || obj->wordFillState == WordFillState::Completed) return;
    const int p = slot.letterIndex;
    if (!obj->InWord(p) || obj->IsFixed(p)) return;
    obj->keyboardKeyIndexes[size_t(p)] = -1;
    obj->filledWord[size_t(p)] = 0;
    obj->filledWordIndex = p;
    obj->RefreshFillState();
    if (WordManager::instance) WordManager::instance->RefreshIdleState(*obj);
    if (KeyboardManager::instance) KeyboardManager::instance->RefreshKeyboard();
}

void ChampionsLeagueStateManager::ErrorWord(ObjectManager& obj, WordFillState) {
    // The lambda captures nothing and takes its objects as parameters. A coroutine keeps its
    // parameters in its own frame, while captures would vanish with the local lambda when this
    // function returns, long before the wait is over.
    auto routine = [](ChampionsLeagueStateManager& self, ObjectManager& target) -> Routine {
        if (WordManager::instance) {
            WordManager::instance->RefreshIdleState(target);
            WordManager::instance->WrongWord(error_word_animation_time);
        }
        // Holds back keys, slot taps and hints while the animation plays. The wrong letters stay
        // in place for the player to take back or overwrite.
        self.state = GameState::Waiting;
        co_await engine::WaitSeconds(error_word_animation_time);
        self.state = GameState::Playing;
    };
    StartRoutine(routine(*this, obj));
}

void ChampionsLeagueStateManager::UnlockedWord(ObjectManager& obj) {
    auto* data = ChampionsLeagueDataManager::instance;
    // Read before LevelComplete moves the counter on, so the analytics event names the level just
    // solved.
    const int32_t level = data ? data->currLevel : 1;
    Firebase::FirebaseAnalyticsManager::Log("champions_level_completed",
                                            Firebase::ParamsDict().Add("level", level));
    if (sceneCameraManager) sceneCameraManager->DeactivateArrow();
    // Stored before the tap: leaving during the animation keeps the advance.
    if (data) data->LevelComplete();
    state = GameState::Waiting;
    obj.SetState(ObjectState::Unlocked);
    if (WordManager::instance) WordManager::instance->CompletedWord(completed_word_animation_time);
    // Raised after the counter, the state and the object have changed, so listeners see the word
    // as solved.
    CompletedWordAction.Raise();
    auto routine = [](ChampionsLeagueStateManager& self) -> Routine {
        co_await engine::WaitSeconds(completed_word_animation_time);
        self.LevelCompleteAnimation();
    };
    StartRoutine(routine(*this));
}

void ChampionsLeagueStateManager::LevelCompleteAnimation() {
    // Update reacts to a pointer press only in Tap, so presses during this animation do nothing
    // until InitTapToContinueState has waited it out.
    state = GameState::Completed_Anim;
    EachHud([](HUDManager& hud) { hud.LevelCompleteEvent(); });
    if (sceneCameraManager) sceneCameraManager->LevelCompleteEvent();
    InitTapToContinueState();
}

void ChampionsLeagueStateManager::InitTapToContinueState() {
    auto routine = [](ChampionsLeagueStateManager& self) -> Routine {
        co_await engine::WaitSeconds(level_complete_animation_time);
        self.state = GameState::Tap;
    };
    StartRoutine(routine(*this));
}

void ChampionsLeagueStateManager::TapToContinue() {
    // Leaving Tap first keeps a further press from completing the visit twice.
    state = GameState::Completed;
    auto* levels = LevelActionsManager::instance;
    if (!levels) return;
    // A counter of 8 means word 7 was solved. A counter of 1 is taken as having wrapped round
    // after the last word, so with 50 words the title shows 50.
    auto* data = ChampionsLeagueDataManager::instance;
    // The counter has advanced already; the popup names the word just solved.
    const int32_t solved =
        data ? (data->currLevel > 1 ? data->currLevel - 1 : int32_t(data->words.size())) : 1;
    // The level flow borrows this scene's popup only when it has none; one already set is kept.
    if (!levels->levelCompletePopupPrefab.build && levelCompletePopupPrefab.build)
        levels->levelCompletePopupPrefab = levelCompletePopupPrefab;
    // The level flow completes the last level of the map again: its rewards, its popup.
    const int32_t maxLevels = MaxLevels();
    levels->SetSelectedLevel(maxLevels);
    levels->levelComplete(0, 0, false, false, false, popupCanvas, "Default", 4);
    // The selection moves past the last level only after levelComplete has run: with 200 levels,
    // 200 is completed and 201 stays selected.
    levels->SetSelectedLevel(maxLevels + 1);
    // The heading can be replaced only now, once levelComplete has had the chance to put its popup
    // under popupCanvas.
    if (popupCanvas)
        if (auto* popup = popupCanvas->GetComponentInChildren<Level::LevelCompletePopupManager>(true))
            if (popup->levelText) popup->levelText->SetText(Title(solved));
}

void ChampionsLeagueStateManager::OpenQuitPopup() {
    // Checked before the state changes: Paused without a popup to close would interrupt play for
    // nothing.
    if (!quitGamePopupPrefab.build || !popupCanvas) return;
    state = GameState::Paused;
    quitGamePopup = &OpenPopup(quitGamePopupPrefab, *popupCanvas);
}

void ChampionsLeagueStateManager::PauseButtonPressed() {
    if (state == GameState::Playing && !quitGamePopup) OpenQuitPopup();
}

// Handles at most one kind of input per frame, in the order pointer press, back key, typed text.
// Each handled case returns, so a Backspace press is not also passed on as text.
void ChampionsLeagueStateManager::Update(float) {
    // A quit popup that closed by itself continues the word.
    if (state == GameState::Paused && !quitGamePopup) state = GameState::Playing;
    auto* input = runtime().TryGet<engine::Input>();
    if (!input) return;
    if (state == GameState::Tap && input->PointerPressed()) {
        TapToContinue();
        return;
    }
    // The first press opens the quit popup and a second one closes it. Playing comes back through
    // the ClosePopup callback, so input stays blocked until that is called.
    if (input->GetKeyDown(engine::Key::Escape) || input->GetKeyDown(engine::Key::Backspace)) {
        if (state == GameState::Playing && !quitGamePopup) {
            OpenQuitPopup();
        } else if (state == GameState::Paused && quitGamePopup) {
            if (auto* transition = quitGamePopup->GetComponentInChildren<PopupTransition>(true))
                transition->ClosePopup([this] { state = GameState::Playing; });
        }
        return;
    }
    if (!input->text().empty()) TypedText(input->text());
}

void ChampionsLeagueStateManager::TypedText(const std::string& utf8) { PressTypedLetters(utf8); }

// --- Hints, as on the game screen; their events are this mode's own.

void ChampionsLeagueStateManager::CoinClueButtonPressed() {
    if (state != GameState::Playing) return;
    ObjectManager* obj = Selected();
    // A word without a free position takes no hint, and no coins.
    if (!obj || !HasFreePosition(*obj)) return;
    auto* currencies = Currency::CurrencyManager::instance;
    auto* coins = currencies ? currencies->Currency(GameStateManager::kHintCurrency) : nullptr;
    // An unknown currency counts as too little. A balance equal to hint_price is enough and drops
    // to 0.
    if (!coins || coins->Amount() < GameStateManager::hint_price) return;
    // The two flags exclude each other; AddHint reads them to choose which event to raise.
    usingCoinHint = true;
    usingVideoHint = false;
    coins->SetAmount(coins->Amount() - GameStateManager::hint_price);
    currencies->save();
    AddHint();
}

void ChampionsLeagueStateManager::VideoClueButtonPressed() {
    if (state != GameState::Playing) return;
    ObjectManager* obj = Selected();
    if (!obj || !HasFreePosition(*obj)) return;
    usingCoinHint = false;
    // Only notes the request. The letter is revealed later, when UserRewardEardedAction receives
    // the reward for this video.
    usingVideoHint = true;
    if (auto* videos = RewardedVideos::RewardedVideosActionManager::instance)
        videos->ShowAd(GameStateManager::kHintVideoId);
}

void ChampionsLeagueStateManager::UserRewardEardedAction(const RewardedVideos::RewardedVideoGO& go) {
    // Rewards for other videos are ignored, and so is a hint reward when the last hint chosen was
    // paid with coins.
    if (go.Id != GameStateManager::kHintVideoId || !usingVideoHint) return;
    ObjectManager* obj = Selected();
    if (!obj || !HasFreePosition(*obj)) return;
    AddHint();
}

void ChampionsLeagueStateManager::AddHint() {
    ObjectManager* obj = Selected();
    // A negative result means that no letter was revealed, so no event is raised and no animation
    // starts.
    if (!obj || RevealLetter(*obj, usedHintKeyIndexes, runtime().random()) < 0) return;
    if (usingCoinHint) CoinHintAction.Raise();
    if (usingVideoHint) VideoHintAction.Raise();
    AddHintAnimation(*obj);
}

void ChampionsLeagueStateManager::AddHintAnimation(ObjectManager& obj) {
    auto routine = [](ChampionsLeagueStateManager& self, ObjectManager& target) -> Routine {
        self.state = GameState::Waiting;
        co_await engine::WaitSeconds(hint_animation_time);
        // Set before the checks below because UnlockedWord switches to Waiting itself; setting
        // Playing after it would let keys through during the completion.
        self.state = GameState::Playing;
        // The fill state is judged only after the wait, so a hint that finishes the word shows its
        // own animation before the completion starts.
        target.RefreshFillState();
        if (WordManager::instance) WordManager::instance->RefreshIdleState(target);
        if (target.wordFillState == WordFillState::Completed)
            self.UnlockedWord(target);
        else if (target.wordFillState == WordFillState::Error)
            self.ErrorWord(target, WordFillState::Error);
    };
    StartRoutine(routine(*this, obj));
}

}  // namespace Vantor::Puzzle
