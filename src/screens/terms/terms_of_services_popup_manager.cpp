/*
 * Drives the terms popup: the accept button stays disabled until the toggle is on, and pressing it
 * stores the consent and loads the first scene. Awake sets the off state, OnEnable subscribes to
 * the toggle, and a change of it updates the button and its background together. The text classes
 * fill in the translated paragraphs and open the links tapped inside them, through the same two
 * helpers as the popup's own link actions.
 */
#include "screens/terms/terms_of_services_popup_manager.h"

#include "platform/services/browser.h"
#include "platform/ui/image.h"
#include "presentation/analytics/firebase_analytics_manager.h"
#include "presentation/language/language_action_manager.h"
#include "screens/terms/terms_of_services_manager.h"

namespace Vantor::TermsOfService {

void OpenPrivacyPolicy(engine::Runtime& rt) {
    engine::OpenAppLink(rt, [](const engine::AppLinks& l) { return l.privacyPolicyUrl; });
}
void OpenTermsOfUse(engine::Runtime& rt) {
    engine::OpenAppLink(rt, [](const engine::AppLinks& l) { return l.termsOfUseUrl; });
}

void TermsOfServicesPopupManager::Awake() {
    if (auto* button = acceptButton.get()) button->SetInteractable(false);
    // Set without notifying, so that preparing the popup does not count as the player's choice.
    if (auto* toggle = acceptToggle.get()) toggle->SetIsOnWithoutNotify(false);
    ShowButtonBackground(false);
}

void TermsOfServicesPopupManager::OnEnable() {
    if (auto* toggle = acceptToggle.get())
        toggleChanged_ = toggle->onValueChanged.Subscribe([this](bool) { ToggleValueChanged(); });
}

// The background is the Image on the button's parent, not on the button itself. A sprite that is
// not set leaves the present picture in place.
void TermsOfServicesPopupManager::ShowButtonBackground(bool active) {
    engine::ui::Button* button = acceptButton.get();
    engine::Element* parent = button ? button->element().parent() : nullptr;
    auto* image = parent ? parent->GetComponent<engine::ui::Image>() : nullptr;
    const auto& sprite = active ? activeButtonBgSprite : inactiveButtonBgSprite;
    if (image && sprite) image->sprite = sprite;
}

// Reads the toggle itself, so a missing one counts as off. The event is logged whenever the toggle
// is switched on, so a player who changes their mind can log it more than once.
void TermsOfServicesPopupManager::ToggleValueChanged() {
    const bool on = acceptToggle && acceptToggle->isOn();
    if (auto* button = acceptButton.get()) button->SetInteractable(on);
    ShowButtonBackground(on);
    if (on) Firebase::FirebaseAnalyticsManager::Log("privacy_policy_agreed");
}

void TermsOfServicesPopupManager::AcceptButtonPressed() {
    // A second tap while the level loads must not start it twice.
    if (accepted_) return;
    accepted_ = true;
    // Stored before the scene loads, since loading may take this popup away.
    if (auto* terms = TermsOfServicesManager::instance) terms->SetTermsAccepted(true);
    Firebase::FirebaseAnalyticsManager::Log("privacy_policy_accepted");
    // The hook returns the name of the scene to load; without a hook it is GameScreen.
    const std::string scene = startFirstLevel ? startFirstLevel() : "GameScreen";
    runtime().LoadScene(scene);
}

void TermsOfServicesPopupManager::PrivacyPolicyAction() { OpenPrivacyPolicy(runtime()); }
void TermsOfServicesPopupManager::TermsOfServicesAction() { OpenTermsOfUse(runtime()); }

void TermsOfServicesPopupTextManager::Awake() {
    std::vector<TermsOfServiceTextFormatter*> paragraphs;
    element().GetComponentsInChildren(paragraphs, true);
    for (auto* paragraph : paragraphs) {
        auto* label = paragraph->element().GetComponent<engine::ui::Text>();
        if (!label) continue;
        // The element's name is the text's key, so renaming a paragraph in the layout loses its
        // translation; a key without text shows an empty paragraph.
        label->SetText(Language::LanguageActionManager::Text("terms_and_conditions", paragraph->element().name()).value_or(""));
        switch (paragraph->textType) {
            case TextType::Text:
                label->SetBold(false);
                label->alignment = engine::ui::TextAnchor::MiddleLeft;
                break;
            case TextType::Subtitle:
                label->SetBold(true);
                label->alignment = engine::ui::TextAnchor::MiddleCenter;
                break;
            case TextType::Title:
                label->SetBold(true);
                label->alignment = engine::ui::TextAnchor::MiddleLeft;
                break;
        }
    }
}

// Works by the link's id under the tap; a tap beside the links, or on an id other than these two,
// does nothing.
void TermsOfServicesHyperlinkManager::OnPointerClick(const engine::ui::PointerEvent& e) {
    auto* label = element().GetComponent<engine::ui::Text>();
    const auto link = label ? label->LinkAt(e.position) : std::nullopt;
    if (!link) return;
    if (*link == "privacyPolicy") OpenPrivacyPolicy(runtime());
    else if (*link == "termsOfServices") OpenTermsOfUse(runtime());
}

}  // namespace Vantor::TermsOfService
