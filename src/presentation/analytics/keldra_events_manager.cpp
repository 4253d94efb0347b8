/*
 * Counts how often each level is started and reports starts and completions with that count. The
 * first instance stays across scenes and alone subscribes to the level events; the counts live in
 * the settings store, so a completion can read what the start wrote.
 */
#include "presentation/analytics/keldra_events_manager.h"

#include <string>

#include "levels/level_actions_manager.h"
#include "platform/services/analytics_services.h"
#include "platform/storage/settings_store.h"

namespace Vantor {

void KeldraEventsManager::Awake() {
    if (!instance) instance = this;
    else if (instance != this) {
        element().Destroy();
        return;
    }
    element().SurviveSceneChanges();
}

void KeldraEventsManager::OnEnable() {
    if (instance != this) return;  // a second copy is on its way out
    using Level::LevelActionsManager;
    levelStarted_ = LevelActionsManager::OnLevelStarted.Subscribe([this](int32_t level) { OnLevelStarted(level); });
    // A failed level reports nothing to the kit.
    levelComplete_ = LevelActionsManager::OnLevelComplete.Subscribe(
        [this](int32_t level, float, int64_t, const Level::RewardSetParam*) { OnLevelComplete(level); });
}

void KeldraEventsManager::OnDisable() {
    levelStarted_.Reset();
    levelComplete_.Reset();
}

void KeldraEventsManager::OnDestroy() {
    // A destroyed duplicate must not clear the pointer to the instance still in use.
    if (instance == this) instance = nullptr;
}

void KeldraEventsManager::OnLevelStarted(int levelNumber) {
    auto& store = runtime().Get<engine::SettingsStore>();
    const std::string key = kAttemptsKeyPrefix + std::to_string(levelNumber);
    // The count is raised and saved even when there is no kit to tell. The third start of level 5
    // stores and reports 3.
    const int attempts = store.GetInt(key, 0) + 1;
    store.SetInt(key, attempts);
    store.Save();
    if (auto* kit = runtime().TryGet<engine::PublisherKit>()) kit->LevelStarted(levelNumber, attempts);
}

void KeldraEventsManager::OnLevelComplete(int levelNumber) {
    // Reads without raising, so a completion carries the number of its latest start, or 0 if none
    // was stored.
    const int attempts = runtime().Get<engine::SettingsStore>().GetInt(kAttemptsKeyPrefix + std::to_string(levelNumber), 0);
    if (auto* kit = runtime().TryGet<engine::PublisherKit>()) kit->LevelCompleted(levelNumber, attempts);
}

}  // namespace Vantor
