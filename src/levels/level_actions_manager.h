#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/module/vantor_module.h"
#include "levels/level_records.h"
#include "levels/levels_default_param_file.h"
#include "platform/core/event.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
#include "platform/render/sprite.h"

namespace Vantor::Level {

// The level flow facade for screens and popups: starts, completes and fails levels, pays the
// level's rewards and opens the level popups. Progress itself lives in LevelManager.
//
// The level played is always the selected level: every path that starts a level sets it first.
class LevelActionsManager : public VantorModule {
  public:
    static inline LevelActionsManager* instance = nullptr;

    // level, timeSeconds, score, the reward set paid (null when none qualified).
    static inline engine::Event<int32_t, float, int64_t, const RewardSetParam*> OnLevelComplete;
    // level, timeSeconds, score.
    static inline engine::Event<int32_t, float, int64_t> OnLevelFailed;
    static inline engine::Event<int32_t> OnLevelStarted;

    // Popup templates, set by the scene.
    engine::Template levelCompletePopupPrefab;
    engine::Template levelFailedPopupPrefab;
    engine::Template revivePopupPrefab;
    engine::Template pausePopupPrefab;
    engine::Template objectivesPopupPrefab;

    LevelActionsManager() { moduleType = ModuleType::Levels; }

    // Refreshes the downloadable level pack, then reports.
    void Init() override;

    // The level file as a record; none when it is missing or does not parse.
    std::optional<LevelGO> getLevelData(int32_t level) const;
    bool hasStars() const;
    int32_t getTotalStars(int32_t level) const;
    engine::SpritePtr getLockedStarSprite(int32_t starIndex) const;
    engine::SpritePtr getUnlockedStarSprite(int32_t starIndex) const;
    bool IsStarObtained(int32_t level, int32_t starIndex) const;
    int32_t getCurrLevel() const;
    int32_t getSelectedLevel() const;
    void SetSelectedLevel(int32_t selectedLevel);
    void SetPoweredUp(bool poweredUp);
    bool IsPoweredUp() const;

    void LevelStart();
    // A null popup parent skips the popup (debug use); everything else happens.
    void levelComplete(float timeSeconds, int64_t score, bool star1Obtained, bool star2Obtained,
                       bool star3Obtained, engine::Element* levelCompletePopupParent,
                       const std::string& popupSortingLayer, int popupSortingOrder);
    void LevelFailed(float timeSeconds, int64_t score, engine::Element* levelFailedPopupParent,
                     const std::string& popupSortingLayer, int popupSortingOrder);
    // The revive popup; an answer of false goes on to LevelFailed under the same parent.
    void Revive(std::function<void(bool)> reviveAction, float timeSeconds, int64_t score,
                engine::Element* revivePopupParent, const std::string& popupSortingLayer,
                int popupSortingOrder);
    // The quit-level popup; an answer of true leaves the level for the map.
    void Pause(std::function<void(bool)> pauseAction, float timeSeconds, int64_t score,
               engine::Element* pausePopupParent, const std::string& popupSortingLayer,
               int popupSortingOrder);
    // The objectives popup of the selected level; it closes by itself and then calls the action.
    void showObjectivesPopup(std::function<void()> closePopupAction, engine::Element* popupParent,
                             const std::string& popupSortingLayer, int popupSortingOrder);
    // What leaving a level from the pause menu does: the interstitial, then the map.
    void LeaveLevelFromPause();

    // How long start-up waits for a level pack download, in real seconds.
    static constexpr double kLevelPackTimeoutSeconds = 15;
    // Caps of what a level pack may unpack to, per file and in all.
    static constexpr uint64_t kMaxLevelFileBytes = 4ull << 20;
    static constexpr uint64_t kMaxLevelPackBytes = 64ull << 20;

    // A zip entry the pack may install: "level_" + decimal digits + ".json", with no folder.
    static bool IsLevelFileName(std::string_view name);

  protected:
    void Awake() override { ClaimInstance(instance); }
    void OnDestroy() override { ReleaseInstance(instance); }

  private:
    void OnLevelPackDownloaded(int32_t version, bool ok);
    // Unzips the downloaded pack beside the installed files and swaps it in only when whole.
    void InstallLevelPack(int32_t version);
    engine::Routine LevelPackTimeout();
    void FinishInit();
    void PayReward(const RewardItemParam& reward) const;

    bool refreshing_ = false;
    engine::RoutineId timeout_ = 0;
};

// The reward set that a completion pays, by the rules of the condition types; null when none
// qualifies.
const RewardSetParam* ChooseRewardSet(const std::vector<RewardSetParam>& sets, float timeSeconds,
                                      int64_t score);

}  // namespace Vantor::Level
