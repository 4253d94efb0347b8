#pragma once

#include <functional>

#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "screens/popups/popup_transition.h"

namespace Vantor::TermsOfService {

// The first-run terms popup: the accept button wakes up only while the agreement toggle is on.
class TermsOfServicesPopupManager : public engine::Component {
public:
    engine::Ref<engine::ui::Button> acceptButton;
    engine::Ref<engine::ui::Toggle> acceptToggle;
    engine::SpritePtr activeButtonBgSprite, inactiveButtonBgSprite;
    engine::Ref<engine::ui::ScrollRect> scrollRect;
    engine::Ref<PopupTransition> fadeInManager;

    // Starts level 1 and opens the scene that plays it (the level flow, once it exists, does
    // both); returns that scene's name.
    std::function<std::string()> startFirstLevel;

    void ToggleValueChanged();
    void AcceptButtonPressed();
    void PrivacyPolicyAction();
    void TermsOfServicesAction();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override { toggleChanged_.Reset(); }

private:
    void ShowButtonBackground(bool active);
    engine::Subscription toggleChanged_;
    bool accepted_ = false;
};

enum class TextType { Text = 0, Subtitle = 1, Title = 2 };

// On each paragraph of the terms: its kind decides its look.
class TermsOfServiceTextFormatter : public engine::Component {
public:
    TextType textType = TextType::Text;
};

// Fills every paragraph below it with the text whose code is the paragraph element's name.
class TermsOfServicesPopupTextManager : public engine::Component {
public:
    std::string titleFont = "DejaVuSans-Bold", subtitleFont = "DejaVuSans-Bold", textFont = "DejaVuSans";
    int titleSize = 0, subtitleSize = 0, textSize = 0;  // not used

protected:
    void Awake() override;
};

// Opens the page of the link tapped in a rich text label.
class TermsOfServicesHyperlinkManager : public engine::Component, public engine::ui::PointerHandler {
public:
    bool WantsPress() const override { return true; }
    void OnPointerClick(const engine::ui::PointerEvent& e) override;
};

void OpenPrivacyPolicy(engine::Runtime& runtime);
void OpenTermsOfUse(engine::Runtime& runtime);

}  // namespace Vantor::TermsOfService
