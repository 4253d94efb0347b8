#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "screens/navigation/prize_go.h"

namespace Vantor::Navigation {

// A balance tab: a currency's icon and amount, kept up to date on every save, with a small
// celebration when a prize of that currency comes in.
class CurrencyPanelManager : public engine::Component {
  public:
    engine::Ref<engine::ui::Text> currencyCounter;
    engine::Ref<engine::ui::Image> currencyImage;
    engine::Ref<engine::ui::Image> panelBg;
    engine::Ref<engine::ui::Text> prizeText;
    std::string currencyId;
    bool autoRefresh = false;
    engine::Sequence iconSeq, prizeTextSeq, panelSeq;

    // The currency's icon and amount; saves refresh the counter from now on.
    void Init(const std::string& currencyId);
    // While off, saves leave the counter alone (the shop shows the amount with its prize).
    void SetAutoRefresh(bool value) { autoRefresh = value; }
    void CurrencyPrizeGained(const PrizeGO& prize);
    void RefreshCounter();
    void KillSequences();

  protected:
    void OnEnable() override;
    void OnDisable() override { saved_.Reset(); }
    void OnDestroy() override { KillSequences(); }

  private:
    engine::Subscription saved_;
};

}  // namespace Vantor::Navigation
