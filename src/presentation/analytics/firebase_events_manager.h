#pragma once

#include "platform/core/component.h"

namespace Vantor {

// Reports the first words of the first level and every hint of the game screen.
class FirebaseEventsManager : public engine::Component {
public:
    void OnCompletedWord(int currLevel, int currWord);
    void OnCoinHint();
    void OnVideoHint();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription word_, coinHint_, videoHint_;
};

}  // namespace Vantor
