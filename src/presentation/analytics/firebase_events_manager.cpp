/*
 * Translates game screen events into analytics events while the component is enabled. OnEnable
 * subscribes three handlers and OnDisable releases them, so nothing is reported in between.
 */
#include "presentation/analytics/firebase_events_manager.h"

#include "presentation/analytics/firebase_analytics_manager.h"
#include "puzzle/game_state_manager.h"

namespace Vantor {

using Puzzle::GameStateManager;

void FirebaseEventsManager::OnEnable() {
    word_ = GameStateManager::CompletedWordAction.Subscribe([this](int level, int word) { OnCompletedWord(level, word); });
    coinHint_ = GameStateManager::CoinHintAction.Subscribe([this] { OnCoinHint(); });
    videoHint_ = GameStateManager::VideoHintAction.Subscribe([this] { OnVideoHint(); });
}

void FirebaseEventsManager::OnDisable() {
    word_.Reset();
    coinHint_.Reset();
    videoHint_.Reset();
}

void FirebaseEventsManager::OnCompletedWord(int currLevel, int currWord) {
    // Only words 1 to 3 of level 1 count: word 2 there sends word_2_completed, while word 4, or
    // any word of level 2, sends nothing.
    if (currLevel != 1 || currWord < 1 || currWord > 3) return;
    Firebase::FirebaseAnalyticsManager::Log("word_" + std::to_string(currWord) + "_completed");
}

void FirebaseEventsManager::OnCoinHint() { Firebase::FirebaseAnalyticsManager::Log("hint_bought"); }

void FirebaseEventsManager::OnVideoHint() { Firebase::FirebaseAnalyticsManager::Log("hint_rewarded"); }

}  // namespace Vantor
