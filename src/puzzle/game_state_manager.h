#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene.h"
#include "puzzle/object_manager.h"

namespace Vantor::RewardedVideos {
struct RewardedVideoGO;
}

namespace Vantor::Puzzle {

enum class GameState : int32_t { Playing = 0, Tutorial = 1, Paused = 2, Waiting = 3, Completed_Anim = 4, Tap = 5, Completed = 6 };

class HUDManager;
class SceneCameraManager;
class WordLetterManager;

// The state machine of a level on the game screen: builds the scene, takes keys, slot taps
// and hints, judges words and hands the finished level to the level flow.
class GameStateManager : public engine::Component {
public:
    static inline GameStateManager* instance = nullptr;

    static constexpr float hint_animation_time = 2;
    static constexpr float error_word_animation_time = 1;
    static constexpr float completed_word_animation_time = 2;
    static constexpr float level_complete_animation_time = 2;
    static constexpr int64_t hint_price = 25;
    static constexpr const char* kHintCurrency = "currency_coin";
    static constexpr const char* kHintVideoId = "hint";

    // level, ordinal of the word just completed (from 1).
    static inline engine::Event<int32_t, int32_t> CompletedWordAction;
    static inline engine::Event<> CoinHintAction;
    static inline engine::Event<> VideoHintAction;
    static inline engine::Event<int32_t> LevelStartedAction;
    // A letter was revealed or a word solved: the moments worth saving at once.
    static inline engine::Event<> ProgressMade;

    engine::Element* popupCanvas = nullptr;
    SceneCameraManager* sceneCameraManager = nullptr;
    std::vector<HUDManager*> hudManagers;
    engine::Template quitGamePopupPrefab;

    GameState state = GameState::Playing;
    engine::Ref<engine::Element> quitGamePopup;
    std::vector<int> usedHintKeyIndexes;
    bool levelTutorial = false;
    bool wordTutorial = false;
    int32_t currLevel = 0;
    int32_t currWord = 1;
    bool usingCoinHint = false;
    bool usingVideoHint = false;

    void KeyPressed(char16_t key, int keyIndex);
    void LetterSelected(WordLetterManager& slot);
    void UserRewardEardedAction(const RewardedVideos::RewardedVideoGO& go);

    void ErrorWord(ObjectManager& obj, WordFillState prevState);
    void UnlockedWord(ObjectManager& obj);
    void ValidateLevelComplete();
    void InitTapToContinueState();

    void PauseButtonPressed();
    void CoinClueButtonPressed();
    void VideoClueButtonPressed();
    void AddHint();
    void AddHintAnimation(ObjectManager& obj);
    void RefreshTutorialState();

    // The hint keys of the object that has just become the selected one.
    void RebuildHintKeys(const ObjectManager& obj);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

private:
    template <class F>
    void EachHud(F&& f);
    ObjectManager* Selected() const;
    void SelectFirstLocked();
    void OpenQuitPopup();
    void EndTutorial();
    // Letters typed on a physical keyboard press the first visible key of that letter.
    void TypedText(const std::string& utf8);

    engine::Subscription keySubscription_, letterSubscription_, rewardSubscription_;
};

}  // namespace Vantor::Puzzle
