/*
 * Translates level events into life changes on LivesActionManager: with 5 lives, a start leaves 4
 * and completing the level brings back 5. A level that is started but not completed therefore
 * costs a life.
 */
#include "economy/lives/level_lives_actions_connector.h"

#include "economy/lives/lives_action_manager.h"
#include "levels/level_actions_manager.h"

namespace Vantor::Lives {

void LevelLivesActionsConnector::OnEnable() {
    using Level::LevelActionsManager;
    // Both handlers capture this, so OnDisable() must reset both subscriptions.
    levelStarted_ = LevelActionsManager::OnLevelStarted.Subscribe([this](int32_t level) { OnLevelStarted(level); });
    levelComplete_ = LevelActionsManager::OnLevelComplete.Subscribe(
        [this](int32_t level, float time, int64_t score, const Level::RewardSetParam*) {
            OnLevelComplete(level, time, score);
        });
}

void LevelLivesActionsConnector::OnDisable() {
    levelStarted_.Reset();
    levelComplete_.Reset();
}

void LevelLivesActionsConnector::OnLevelStarted(int32_t) {
    auto* lives = LivesActionManager::instance;
    // When the parameters switch lives off, neither event touches the count.
    if (lives && lives->UseLives()) lives->LifeLost();
}

void LevelLivesActionsConnector::OnLevelComplete(int32_t, float, int64_t) {
    auto* lives = LivesActionManager::instance;
    if (lives && lives->UseLives()) lives->AddLives(1);
}

}  // namespace Vantor::Lives
