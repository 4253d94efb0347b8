#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene.h"
#include "puzzle/game_state_manager.h"
#include "puzzle/object_manager.h"

namespace Vantor::RewardedVideos {
struct RewardedVideoGO;
}

namespace Vantor::Puzzle {

class HUDManager;
class SceneCameraManager;
class WordLetterManager;

// The state machine of the champions scene: one word per visit, spelled with the game
// screen's slot row, keyboard and hints; solving it advances the champions counter at once and
// ends the visit like a level.
class ChampionsLeagueStateManager : public engine::Component {
  public:
    static inline ChampionsLeagueStateManager* instance = nullptr;

    static constexpr float hint_animation_time = GameStateManager::hint_animation_time;
    static constexpr float error_word_animation_time = GameStateManager::error_word_animation_time;
    static constexpr float completed_word_animation_time = GameStateManager::completed_word_animation_time;
    static constexpr float level_complete_animation_time = GameStateManager::level_complete_animation_time;

    static inline engine::Event<> CompletedWordAction;
    static inline engine::Event<> CoinHintAction;
    static inline engine::Event<> VideoHintAction;
    static inline engine::Event<> ChampionsLeagueStartedAction;

    engine::Element* popupCanvas = nullptr;
    SceneCameraManager* sceneCameraManager = nullptr;
    std::vector<HUDManager*> hudManagers;
    engine::Template quitGamePopupPrefab;
    engine::Template levelCompletePopupPrefab;

    GameState state = GameState::Playing;
    engine::Ref<engine::Element> quitGamePopup;
    std::vector<int> usedHintKeyIndexes;
    bool usingCoinHint = false;
    bool usingVideoHint = false;

    void LoadNewObject();
    void KeyPressed(char16_t key, int keyIndex);
    void LetterSelected(WordLetterManager& slot);
    void UserRewardEardedAction(const RewardedVideos::RewardedVideoGO& go);

    void ErrorWord(ObjectManager& obj, WordFillState prevState);
    void UnlockedWord(ObjectManager& obj);
    void LevelCompleteAnimation();
    void InitTapToContinueState();

    void CoinClueButtonPressed();
    void VideoClueButtonPressed();
    void AddHint();
    void AddHintAnimation(ObjectManager& obj);
    void PauseButtonPressed();

    // "Champions 7" in the current language, for the counter given.
    static std::string Title(int championsLevel);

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
    void OpenQuitPopup();
    void TapToContinue();
    // Letters typed on a physical keyboard press the first visible key of that letter.
    void TypedText(const std::string& utf8);

    engine::Subscription keySubscription_, letterSubscription_, rewardSubscription_;
};

}  // namespace Vantor::Puzzle
