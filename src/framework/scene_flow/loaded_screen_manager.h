#pragma once

#include <functional>
#include <memory>

#include "platform/core/component.h"
#include "platform/core/scene.h"

namespace Vantor {

// The screen after loading: the logo and the play button that starts the current level.
class LoadedScreenManager : public engine::Component {
public:
    engine::Ref<engine::Element> logoObject;
    engine::Ref<engine::Element> buttonGameObject;
    engine::Ref<engine::Element> popupParent;
    std::shared_ptr<engine::AsyncOperation> async;

    // Links to the modules that come later: whether the terms are accepted (and showing
    // their popup), and starting the level with the name of the scene that plays it.
    std::function<bool()> termsAccepted;
    std::function<void(engine::Element& popupParent)> showTermsPopup;
    std::function<std::string()> levelStart;

    void PlayButtonPressed();

    struct Layout {
        float scale, logoY, buttonY;
    };
    static Layout LayoutFor(float heightToWidth);

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine Play();
    bool pressed_ = false;
    bool logoFaded_ = false;
};

}  // namespace Vantor
