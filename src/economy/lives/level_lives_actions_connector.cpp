#include "economy/lives/level_lives_actions_connector.h"

#include "economy/lives/lives_action_manager.h"

namespace Vantor::Lives {

void LevelLivesActionsConnector::OnLevelStarted(int32_t) {
    auto* lives = LivesActionManager::instance;
    if (lives && lives->UseLives()) lives->LifeLost();
}

void LevelLivesActionsConnector::OnLevelComplete(int32_t, float, int32_t) {
    auto* lives = LivesActionManager::instance;
    if (lives && lives->UseLives()) lives->AddLives(1);
}

}  // namespace Vantor::Lives
