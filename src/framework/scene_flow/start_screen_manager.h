#pragma once

#include <memory>

#include "platform/core/component.h"
#include "platform/core/scene.h"
#include "platform/ui/image.h"

namespace Vantor {

// The first screen: starts the outside SDKs, shows the logo, fades it and lets the preloaded
// loading screen in.
class StartScreenManager : public engine::Component {
public:
    engine::Ref<engine::ui::Image> logoImage;
    std::shared_ptr<engine::AsyncOperation> async;

    static constexpr double kLogoSeconds = 3;
    static constexpr float kFadeSeconds = 1;

protected:
    void Start() override;

private:
    engine::Routine ShowLogo();
};

}  // namespace Vantor
