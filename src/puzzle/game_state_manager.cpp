/*
 * Plays a level word by word. Start builds the level's objects, selects the first locked one and
 * raises LevelStartedAction, on which a listener may restore saved progress. Keys, slot taps and
 * hints then edit the selected object until UnlockedWord completes it and SelectFirstLocked moves
 * on. ValidateLevelComplete starts the ending once every object is completed: an animation, state
 * Tap, and the levelComplete call in Update. The state field gates input: keys pass in Playing and
 * Tutorial, slot taps and hint buttons only in Playing, and routines hold it at Waiting meanwhile.
 */
#include "puzzle/game_state_manager.h"

#include <algorithm>

#include "economy/currency/currency_manager.h"
#include "levels/level_actions_manager.h"
#include "monetization/rewarded_videos/rewarded_videos_action_manager.h"
#include "platform/core/log.h"
#include "platform/core/utf.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "puzzle/game_screen.h"
#include "puzzle/hint_reveal.h"
#include "screens/popups/popup_template.h"

namespace Vantor::Puzzle {

using engine::Routine;
using Level::LevelActionsManager;

void GameStateManager::Awake() {
    // The manager that came first stays the instance; a later one destroys its own element.
    // OnDestroy therefore clears the pointer only when it is its own.
    if (instance && instance != this) {
        element().Destroy();
        return;
    }
    instance = this;
}

void GameStateManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GameStateManager::OnEnable() {
    // The callbacks capture this while the events are static, so the subscriptions live in fields
    // that OnDisable resets.
    keySubscription_ = KeyboardKeyManager::KeyPressedAction.Subscribe([this](char16_t key, int index) { KeyPressed(key, index); });
    letterSubscription_ = WordLetterManager::OnLetterSelected.Subscribe([this](WordLetterManager& slot) { LetterSelected(slot); });
    rewardSubscription_ = RewardedVideos::RewardedVideosActionManager::UserEarnedRewardAction.Subscribe(
        [this](const RewardedVideos::RewardedVideoGO& go) { UserRewardEardedAction(go); });
}

void GameStateManager::OnDisable() {
    keySubscription_.Reset();
    letterSubscription_.Reset();
    rewardSubscription_.Reset();
}

template <class F>
void GameStateManager::EachHud(F&& f) {
    for (auto* hud : hudManagers)
        if (hud && hud->element().activeInHierarchy()) f(*hud);
}

ObjectManager* GameStateManager::Selected() const {
    return ObjectsManager::instance ? ObjectsManager::instance->selectedObject : nullptr;
}

// Derives the keys used by hints from the word itself, so clues that AddHint did not place in this
// session count too. A clue at position 2 that took key 5 yields the list {5}; clues with a
// negative key index are left out.
void GameStateManager::RebuildHintKeys(const ObjectManager& obj) {
    usedHintKeyIndexes.clear();
    for (int p = 0; p < obj.length(); ++p)
        if (obj.clueChars[size_t(p)] && obj.keyboardKeyIndexes[size_t(p)] >= 0)
            usedHintKeyIndexes.push_back(obj.keyboardKeyIndexes[size_t(p)]);
}

void GameStateManager::Start() {
    state = GameState::Playing;
    auto* levels = LevelActionsManager::instance;
    // Level 1 stands in when there is no level module, but no level data can then be found and the
    // error below is logged.
    currLevel = levels ? levels->getSelectedLevel() : 1;
    currWord = 1;
    usedHintKeyIndexes.clear();

    auto* objects = ObjectsManager::instance;
    if (!objects) return;
    const std::string source = "Vantor/Levels/level_" + std::to_string(currLevel) + ".json";
    const auto level = levels ? levels->getLevelData(currLevel) : std::nullopt;
    const std::string* table = level ? Level::SceneTableOf(*level) : nullptr;
    if (table) objects->CreateObjects(*table, source);
    else engine::LogError("The level " + std::to_string(currLevel) + " has no scene to play (" + source + ")");

    // Takes the first locked object in list order and stops there, so one word is selected at a
    // time.
    for (auto* obj : objects->objects()) {
        if (obj->state != ObjectState::Locked) continue;
        obj->SetState(ObjectState::Selected);
        objects->selectedObject = obj;
        if (sceneCameraManager) sceneCameraManager->ActivateArrow(*obj);
        if (WordManager::instance) WordManager::instance->InitWord(*obj);
        break;
    }

    // The saved level, if any, is restored by a listener of this event.
    LevelStartedAction.Raise(currLevel);

    // Read again after the event, because a listener that restores a saved level may have selected
    // another object. The keyboard is built only now so that it fits that object.
    ObjectManager* selected = Selected();
    if (selected && KeyboardManager::instance) KeyboardManager::instance->InitKeyboard(*selected);

    if (currLevel == 1 && selected) {
        state = GameState::Tutorial;
        // RefreshTutorialState returns at once unless levelTutorial is set, so the flag has to be
        // set before the call below.
        levelTutorial = wordTutorial = true;
        EachHud([&](HUDManager& hud) { hud.SetTutorialHand(*selected); });
        if (sceneCameraManager) sceneCameraManager->ActivateArrow(*selected);
        // A resumed first level with solved words continues without the hand.
        RefreshTutorialState();
    }

    if (selected) {
        // Steps over letters given at the front of the word: if positions 0 to 2 are predefined or
        // clues, the cursor starts at 3. InWord guards both array accesses and ends the loop when
        // no position is left.
        while (selected->InWord(selected->filledWordIndex) &&
               (selected->predefinedChars[size_t(selected->filledWordIndex)] ||
                selected->clueChars[size_t(selected->filledWordIndex)]))
            ++selected->filledWordIndex;
        RebuildHintKeys(*selected);
        if (WordManager::instance) WordManager::instance->RefreshIdleState(*selected);
    }

    // A level saved complete goes straight to its completion.
    const auto& all = objects->objects();
    // all_of is true for an empty list, so without the first test a level that has no objects
    // would count as complete.
    if (!all.empty() && std::all_of(all.begin(), all.end(), [](auto* o) { return o->state == ObjectState::Completed; }))
        ValidateLevelComplete();
}

void GameStateManager::KeyPressed(char16_t key, int keyIndex) {
    if (state != GameState::Playing && state != GameState::Tutorial) return;
    ObjectManager* obj = Selected();
    if (!obj || obj->wordFillState == WordFillState::Completed) return;
    // Compared below with the new fill state: the error animation runs when the word turns wrong,
    // not for every key while it stays wrong.
    const WordFillState prev = obj->wordFillState;
    const int i = obj->filledWordIndex;
    if (obj->InWord(i)) {
        obj->filledWord[size_t(i)] = key;
        obj->keyboardKeyIndexes[size_t(i)] = keyIndex;
        // Skips fixed positions and those that already hold a typed letter. With 1 fixed and 2
        // typed, a key at 0 moves the cursor to 3.
        int next = i + 1;
        while (obj->InWord(next) && (obj->IsFixed(next) || obj->keyboardKeyIndexes[size_t(next)] >= 0)) ++next;
        // Without a free position further on the cursor stays put, and the next key replaces the
        // letter just typed.
        obj->filledWordIndex = obj->InWord(next) ? next : i;
        obj->RefreshFillState();
        if (WordManager::instance) WordManager::instance->RefreshIdleState(*obj);
        if (KeyboardManager::instance) KeyboardManager::instance->RefreshKeyboard();
    }
    if (obj->wordFillState == WordFillState::Completed) {
        UnlockedWord(*obj);
    } else if (obj->wordFillState == WordFillState::Error && prev != WordFillState::Error) {
        ErrorWord(*obj, prev);
    } else if (state == GameState::Tutorial) {
        bool shown = false;
        // The call stands before the || so that every active HUD updates its hand; the other way
        // round, the first success would skip the rest.
        EachHud([&](HUDManager& hud) { shown = hud.SetTutorialHand(*obj) || shown; });
        // No HUD has a key to point at any more, so the tutorial ends and slot taps and hints open
        // up.
        if (!shown) EndTutorial();
    }
}

void GameStateManager::LetterSelected(WordLetterManager& slot) {
    // Slot taps are ignored in the tutorial, although keys are accepted there.
    if (state != GameState::Playing) return;
    ObjectManager* obj = Selected();
    if (!obj || obj->wordFillState == WordFillState::Completed) return;
    const int p = slot.letterIndex;
    if (!obj->InWord(p) || obj->IsFixed(p)) return;
    // Both arrays are cleared together: the key index frees the key and the 0 empties the slot.
    // Moving the cursor to the gap makes the next key fill it.
    obj->keyboardKeyIndexes[size_t(p)] = -1;
    obj->filledWord[size_t(p)] = 0;
    obj->filledWordIndex = p;
    obj->RefreshFillState();
    if (WordManager::instance) WordManager::instance->RefreshIdleState(*obj);
    if (KeyboardManager::instance) KeyboardManager::instance->RefreshKeyboard();
}

void GameStateManager::ErrorWord(ObjectManager& obj, WordFillState) {
    // Parameters instead of captures: the coroutine frame keeps its parameters, but captures
    // belong to the lambda object, which is gone once ErrorWord returns.
    auto routine = [](GameStateManager& self, ObjectManager& target) -> Routine {
        if (WordManager::instance) {
            WordManager::instance->RefreshIdleState(target);
            WordManager::instance->WrongWord(error_word_animation_time);
        }
        self.state = GameState::Waiting;
        // Input is held for a fixed second. Changing error_word_animation_time alters the
        // animation but not this wait.
        co_await engine::WaitSeconds(1);
        self.state = GameState::Playing;
    };
    StartRoutine(routine(*this, obj));
}

// Moves the slots, arrow, keyboard and hint keys to the next word. When no locked object is left
// nothing changes: the finished object stays selected, and its completed fill state makes
// KeyPressed ignore further keys.
void GameStateManager::SelectFirstLocked() {
    auto* objects = ObjectsManager::instance;
    if (!objects) return;
    for (auto* next : objects->objects()) {
        if (next->state != ObjectState::Locked) continue;
        next->SetState(ObjectState::Selected);
        objects->selectedObject = next;
        if (WordManager::instance) WordManager::instance->InitWord(*next);
        if (sceneCameraManager) sceneCameraManager->ActivateArrow(*next);
        if (KeyboardManager::instance) KeyboardManager::instance->InitKeyboard(*next);
        if (levelTutorial && sceneCameraManager) sceneCameraManager->ActivateArrow(*next);
        // Key indexes belong to one keyboard, so the previous word's list is replaced.
        RebuildHintKeys(*next);
        return;
    }
}

void GameStateManager::UnlockedWord(ObjectManager& obj) {
    auto routine = [](GameStateManager& self, ObjectManager& target) -> Routine {
        // Has to be tested before the state becomes Waiting, or the tutorial hand would stay on
        // screen.
        if (self.state == GameState::Tutorial) {
            self.EachHud([](HUDManager& hud) { hud.HideTutorialHand(); });
            // The hand freed every key; the used ones stay out of reach until the next keyboard.
            if (KeyboardManager::instance) KeyboardManager::instance->RefreshKeyboard();
        }
        if (self.sceneCameraManager) self.sceneCameraManager->DeactivateArrow();
        self.state = GameState::Waiting;
        target.SetState(ObjectState::Unlocked);
        if (WordManager::instance) WordManager::instance->CompletedWord(completed_word_animation_time);
        // Raised here with the object Unlocked, and again below once it is Completed and the next
        // word is selected.
        ProgressMade.Raise();
        co_await engine::WaitSeconds(2);
        self.state = GameState::Playing;
        // Completed is set first, then all objects check their availability, and only then is the
        // next locked one looked for, so the search works on up-to-date states.
        target.SetState(ObjectState::Completed);
        if (auto* objects = ObjectsManager::instance)
            for (auto* o : objects->objects()) o->VerifyAvailable();
        self.SelectFirstLocked();
        // Carries the number of the word just solved, so the count goes up afterwards: the first
        // word raises 1 and leaves currWord at 2.
        CompletedWordAction.Raise(self.currLevel, self.currWord);
        self.currWord += 1;
        ProgressMade.Raise();
        // Comes last because it may replace Playing with Completed_Anim; setting Playing after it
        // would reopen input on a finished level.
        self.ValidateLevelComplete();
    };
    StartRoutine(routine(*this, obj));
}

void GameStateManager::ValidateLevelComplete() {
    auto* objects = ObjectsManager::instance;
    if (!objects) return;
    const auto& all = objects->objects();
    // One unfinished object is enough to leave without any change. Start relies on this method as
    // well, for a level that was saved complete.
    if (!std::all_of(all.begin(), all.end(), [](auto* o) { return o->state == ObjectState::Completed; })) return;
    state = GameState::Completed_Anim;
    if (sceneCameraManager) sceneCameraManager->DeactivateArrow();
    EachHud([](HUDManager& hud) { hud.LevelCompleteEvent(); });
    if (sceneCameraManager) sceneCameraManager->LevelCompleteEvent();
    InitTapToContinueState();
}

void GameStateManager::InitTapToContinueState() {
    auto routine = [](GameStateManager& self) -> Routine {
        // Presses during the animation have no effect, since Update looks for them only in Tap.
        co_await engine::WaitSeconds(level_complete_animation_time);
        self.state = GameState::Tap;
    };
    StartRoutine(routine(*this));
}

void GameStateManager::OpenQuitPopup() {
    // Without a prefab or canvas the level simply plays on; the state is not touched.
    if (!quitGamePopupPrefab.build || !popupCanvas) return;
    state = GameState::Paused;
    quitGamePopup = &OpenPopup(quitGamePopupPrefab, *popupCanvas);
}

void GameStateManager::EndTutorial() {
    // Only Tutorial turns into Playing, so a call during another state such as Waiting does not
    // reopen input. The hand is hidden in either case.
    if (state == GameState::Tutorial) state = GameState::Playing;
    EachHud([](HUDManager& hud) { hud.HideTutorialHand(); });
}

void GameStateManager::PauseButtonPressed() {
    // Closing the popup sets Playing, so a pause taken in the tutorial would end it; only Playing
    // can be paused.
    if (state == GameState::Playing && !quitGamePopup) OpenQuitPopup();
}

void GameStateManager::Update(float) {
    // A quit popup that closed by itself continues the level.
    if (state == GameState::Paused && !quitGamePopup) state = GameState::Playing;
    auto* input = runtime().TryGet<engine::Input>();
    if (!input) return;
    if (state == GameState::Tap && input->PointerPressed()) {
        // Changed before levelComplete is called, so a second press cannot complete the level
        // again.
        state = GameState::Completed;
        if (auto* levels = LevelActionsManager::instance)
            levels->levelComplete(0, 0, false, false, false, popupCanvas, "Default", 4);
        return;
    }
    // Either key opens the quit popup and, when pressed again, closes it. The return keeps the
    // same press from reaching TypedText.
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

void GameStateManager::TypedText(const std::string& utf8) { PressTypedLetters(utf8); }

// --- Hints

void GameStateManager::CoinClueButtonPressed() {
    if (state != GameState::Playing) return;
    ObjectManager* obj = Selected();
    // A word without a free position takes no hint, and no coins.
    if (!obj || !HasFreePosition(*obj)) return;
    auto* currencies = Currency::CurrencyManager::instance;
    auto* coins = currencies ? currencies->Currency(kHintCurrency) : nullptr;
    // A balance equal to the price is accepted; a missing currency gives no hint and costs
    // nothing.
    if (!coins || coins->Amount() < hint_price) return;
    usingCoinHint = true;
    // Exactly one flag is set for each hint request, and AddHint picks the event from it.
    usingVideoHint = false;
    coins->SetAmount(coins->Amount() - hint_price);
    currencies->save();
    AddHint();
}

void GameStateManager::VideoClueButtonPressed() {
    if (state != GameState::Playing) return;
    ObjectManager* obj = Selected();
    if (!obj || !HasFreePosition(*obj)) return;
    usingCoinHint = false;
    // The letter waits for the reward event; the flag lets UserRewardEardedAction tell this
    // request from a later coin hint.
    usingVideoHint = true;
    if (auto* videos = RewardedVideos::RewardedVideosActionManager::instance) videos->ShowAd(kHintVideoId);
}

void GameStateManager::UserRewardEardedAction(const RewardedVideos::RewardedVideoGO& go) {
    if (go.Id != kHintVideoId || !usingVideoHint) return;
    ObjectManager* obj = Selected();
    // Time has passed since the button was pressed, so the word is looked up and checked for a
    // free position again.
    if (!obj || !HasFreePosition(*obj)) return;
    AddHint();
}

void GameStateManager::AddHint() {
    ObjectManager* obj = Selected();
    // When RevealLetter returns a negative number nothing was revealed, and listeners must not
    // hear of a hint.
    if (!obj || RevealLetter(*obj, usedHintKeyIndexes, runtime().random()) < 0) return;
    if (usingCoinHint) CoinHintAction.Raise();
    if (usingVideoHint) VideoHintAction.Raise();
    ProgressMade.Raise();
    AddHintAnimation(*obj);
}

void GameStateManager::AddHintAnimation(ObjectManager& obj) {
    auto routine = [](GameStateManager& self, ObjectManager& target) -> Routine {
        self.state = GameState::Waiting;
        co_await engine::WaitSeconds(hint_animation_time);
        self.state = GameState::Playing;
        // Judged after the wait so that the hint animation finishes before a completion or an
        // error begins. A hint can cause either, as the letters typed before it may be wrong.
        target.RefreshFillState();
        if (WordManager::instance) WordManager::instance->RefreshIdleState(target);
        if (target.wordFillState == WordFillState::Completed) self.UnlockedWord(target);
        else if (target.wordFillState == WordFillState::Error) self.ErrorWord(target, WordFillState::Error);
    };
    StartRoutine(routine(*this, obj));
}

void GameStateManager::RefreshTutorialState() {
    if (!levelTutorial) return;
    ObjectManager* selected = Selected();
    // Stays false without a selected object, which ends the tutorial below.
    bool handShown = false;
    if (selected) {
        EachHud([&](HUDManager& hud) { handShown = hud.SetTutorialHand(*selected) || handShown; });
        if (sceneCameraManager) sceneCameraManager->ActivateArrow(*selected);
    }
    int completed = 0;
    if (auto* objects = ObjectsManager::instance)
        for (auto* o : objects->objects()) completed += o->state == ObjectState::Completed;
    // Solved words, or a word whose next letter has no key: the tutorial is over.
    if (completed >= 1 || !handShown) {
        // The count restarts from the solved objects: two completed words make the current one
        // number 3.
        if (completed >= 1) currWord = completed + 1;
        EndTutorial();
    }
}

}  // namespace Vantor::Puzzle
