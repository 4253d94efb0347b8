// The standard rate-us popup, opened by the level map when a request is due.
#include "scenes/rate_us_popup.h"

#include "presentation/language/language_attachment.h"
#include "screens/popups/popup_template.h"
#include "screens/rate_us/rate_us_popup_manager.h"

namespace scenes {

namespace {
void Localize(engine::Element& e, const char* code) {
    auto& attachment = e.AddComponent<Vantor::Language::LanguageAttachment>();
    attachment.languageFile = "main_screen";
    attachment.languageKey = code;
}
}  // namespace

engine::Template RateUsPopup() {
    return PopupTemplate("RateUsPopup", {.panelSize = {880, 820}}, [](PopupParts& p) {
        auto& manager = p.root->AddComponent<Vantor::RateUs::RateUsPopupManager>();
        manager.popupManager = engine::Ref<PopupTransition>(p.transition);
        // The translations go on the labels themselves, inside the title and body boxes.
        Localize(*PopupTitle(p, "").element().Find("Text"), "ratepopup.title");
        Localize(*PopupText(p, "").element().Find("Text"), "ratepopup.message");
        auto ok = PopupButton(p, "RateButton", "", kPopupGreen, {0, -170}, [&manager] { manager.OkButtonPressed(); });
        Localize(*ok.element().Find("Label"), "ratepopup.ok");
        auto later = PopupButton(p, "LaterButton", "", kPopupCoral, {0, -320}, [&manager] { manager.CancelButtonPressed(); });
        Localize(*later.element().Find("Label"), "ratepopup.later");
    });
}

}  // namespace scenes
