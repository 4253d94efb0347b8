#pragma once

#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace Vantor::Navigation {

// The lives tab: the number of lives (or the unlimited-lives picture) and the countdown to the
// next life on the network clock, or "Full". The countdown runs on the fixed step.
class LivesPanelManager : public engine::Component {
  public:
    engine::Ref<engine::ui::Text> livesText;
    engine::Ref<engine::ui::Text> livesCounter;
    engine::Ref<engine::Element> unlimitedLivesImage;
    std::string graphicStyle;
    float timer = 0;  // seconds to the next life
    float refreshTimer = 0;

    // The lives module's answer.
    void OnLivesRefreshed(int32_t lives, bool hasUnlimitedLives, int64_t nextLifeTime);

    bool showingCountdown() const { return showingCountdown_; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate(float dt) override;

  private:
    void AskLives();

    bool showingCountdown_ = false;
    bool asking_ = false;
    engine::Subscription livesRefreshed_, rewardEarned_, languageChanged_;
};

}  // namespace Vantor::Navigation
