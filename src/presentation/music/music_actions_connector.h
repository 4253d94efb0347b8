#pragma once

#include "platform/core/component.h"

namespace Vantor::Audio {

// Reports the player switching music and sound effects on or off to analytics, while enabled.
class MusicActionsConnector : public engine::Component {
  public:
    void OnMusicEnableChanged(bool enabled);
    void OnSfxEnableChanged(bool enabled);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Subscription music_, sfx_;
};

}  // namespace Vantor::Audio
