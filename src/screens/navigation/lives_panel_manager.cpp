/*
 * Shows the number of lives and, in the Papercut style, a countdown to the next one. AskLives
 * requests the state and OnLivesRefreshed draws whatever is reported, setting the timer that
 * FixedUpdate then runs down. When the timer runs out FixedUpdate asks again, which closes the
 * loop. Enabling, an earned reward and a language change also ask.
 */
#include "screens/navigation/lives_panel_manager.h"

#include "economy/lives/lives_action_manager.h"
#include "economy/lives/next_life_countdown.h"
#include "framework/time/server_time_manager.h"
#include "monetization/rewarded_videos/rewarded_videos_action_manager.h"
#include "platform/core/clock.h"
#include "presentation/fonts/vantor_graphic_styles.h"
#include "presentation/language/language_action_manager.h"

namespace Vantor::Navigation {

void LivesPanelManager::Awake() {
    graphicStyle = ReadGraphicStyleName();
}

void LivesPanelManager::OnEnable() {
    livesRefreshed_ = Lives::LivesActionManager::LivesRefreshed.Subscribe(
        [this](int32_t lives, bool unlimited, int64_t next) { OnLivesRefreshed(lives, unlimited, next); });
    rewardEarned_ = RewardedVideos::RewardedVideosActionManager::UserEarnedRewardAction.Subscribe(
        [this](const RewardedVideos::RewardedVideoGO&) { AskLives(); });
    // "Full" is drawn here, so a new language redraws it.
    languageChanged_ = Language::LanguageActionManager::LanguageChanged.Subscribe([this] { AskLives(); });
    // Comes after the subscriptions, so an answer given during the call itself is not missed.
    AskLives();
}

void LivesPanelManager::OnDisable() {
    livesRefreshed_.Reset();
    rewardEarned_.Reset();
    languageChanged_.Reset();
}

void LivesPanelManager::AskLives() {
    // The answer comes back through LivesRefreshed.
    if (asking_) return;
    // Stops a refresh that leads back here during GetLives from asking again without end.
    asking_ = true;
    if (auto* lives = Lives::LivesActionManager::instance) lives->GetLives();
    asking_ = false;
}

void LivesPanelManager::OnLivesRefreshed(int32_t lives, bool hasUnlimitedLives, int64_t nextLifeTime) {
    if (IsGraphicStyle(graphicStyle, VantorGraphicStyles::Papercut)) {
        if (unlimitedLivesImage) unlimitedLivesImage->SetActive(hasUnlimitedLives);
        if (livesText) {
            livesText->element().SetActive(!hasUnlimitedLives);
            livesText->SetText(std::to_string(lives));
        }
        auto* serverTime = Time::ServerTimeManager::instance;
        const int64_t now = serverTime ? serverTime->ServerTime() : runtime().deviceClock().LocalNow();
        // The extra second turns 90 seconds left into 91, so the next request goes out about a
        // second after the life is due, not just before it.
        timer = static_cast<float>((nextLifeTime - now) / engine::ticks::kPerSecond + 1);
        refreshTimer = 0;
        auto* livesModule = Lives::LivesActionManager::instance;
        const int32_t max = livesModule ? livesModule->GetMaxLives() : 0;
        // The time test allows the same extra second as the timer. Below the maximum the countdown
        // shows even if the reported time has passed.
        showingCountdown_ = nextLifeTime > now - engine::ticks::kPerSecond || lives < max;
        if (!livesCounter) return;
        if (showingCountdown_)
            livesCounter->SetText(Lives::NextLifeCountdown::CountdownText(timer));
        else
            livesCounter->SetText(
                Language::LanguageActionManager::Text("main_screen", "livesbar.full").value_or(""));
    } else if (IsGraphicStyle(graphicStyle, VantorGraphicStyles::Irregular)) {
        auto* livesModule = Lives::LivesActionManager::instance;
        const int32_t max = livesModule ? livesModule->GetMaxLives() : 0;
        if (livesText) livesText->SetText(std::to_string(lives) + "/" + std::to_string(max));
        // This style has no countdown, so FixedUpdate has nothing to do.
        showingCountdown_ = false;
    }
}

void LivesPanelManager::FixedUpdate(float dt) {
    // With every life there, there is nothing to count down to.
    if (!showingCountdown_) return;
    timer -= dt;
    refreshTimer += dt;
    if (refreshTimer >= 1) {
        if (livesCounter) livesCounter->SetText(Lives::NextLifeCountdown::CountdownText(timer));
        // Subtracting 1 instead of zeroing keeps the remainder: 1.02 leaves 0.02, so the redraws
        // don't drift.
        refreshTimer -= 1;
    }
    if (timer <= 0) AskLives();
}

}  // namespace Vantor::Navigation
