#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/sprite.h"
#include "platform/tween/tween.h"
#include "presentation/language/language.h"
#include "screens/settings/settings_screen_param_file.h"

namespace engine::ui {
class Button;
class ScrollRect;
}  // namespace engine::ui

namespace Vantor {

// The settings panel of the main scene: a scrolling list of buttons for music, sound effects,
// language, rating, the terms and privacy pages, restoring purchases and (in development
// builds) the debug screen.
class SettingsScreenManager : public engine::Component {
  public:
    static constexpr const char* kDebugScene = "DebugScreen";
    static constexpr float kSlideDistance = 1080;
    static constexpr float kSlideDuration = 0.2f;

    engine::Ref<engine::ui::Button> musicButton, soundButton, languagesButton, rateUsButton, termsOfUseButton,
        privacyPolicyButton, restorePurchasesButton, debugScreenButton;
    // Shown on child 0 of the music and sound buttons.
    engine::SpritePtr musicOnSprite, musicOffSprite, soundOnSprite, soundOffSprite;
    engine::Ref<engine::ui::ScrollRect> scroll;
    engine::Ref<engine::Element> scrollViewport, scrollContent;
    // The title above the list, lowered out of a notch by half the top inset.
    engine::Ref<engine::Element> header;

    // What restoring purchases does; the button stays hidden while there is nothing to call
    // (no shop in this build).
    std::function<void()> restorePurchases;

    void RefreshMusicButton();
    void RefreshSoundButton();

    // The language after `current` in `available`: after its last match, wrapping to the
    // first; the first when it is not there; nothing for an empty list.
    static std::optional<Language::Language> NextLanguage(const std::vector<Language::Language>& available,
                                                          Language::Language current);

    const SettingsScreenParamFile& params() const { return params_; }

  protected:
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void ShowButtons();
    void Bind();
    void FitSafeArea();
    void ScrollToTop();
    void SlideIn();
    void LanguageButtonPressed();

    SettingsScreenParamFile params_;
    // The list's place, learnt at its first slide (the fields are set after creation).
    float homeX_ = 0;
    bool homeKnown_ = false;
    engine::Tween slide_;
};

}  // namespace Vantor
