#pragma once

#include <functional>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/json/json.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "screens/popups/popup_transition.h"

namespace Vantor::Level {

// "Vantor/quit_level_popup_params.json", read from the read-only asset folder only.
struct QuitLevelPopupParamFile {
    bool useSoundAndSfxButtons = false;
};
ENGINE_JSON_RECORD(QuitLevelPopupParamFile, useSoundAndSfxButtons)

// The pause menu of a level: leave it (losing its life) or go on, with the music and sound
// switches. It answers once: true when the player leaves the level, false when the game goes on.
class QuitLevelPopupManager : public engine::Component {
  public:
    std::function<void(bool)> popupAction;
    engine::Ref<PopupTransition> popupManager;
    engine::SpritePtr activeButtonSprite, inactiveButtonSprite;
    engine::SpritePtr musicOnIconSprite, musicOffIconSprite, sfxOnIconSprite, sfxOffIconSprite;
    // Each button's image takes the active or inactive sprite, its "Icon" child the icon.
    engine::Ref<engine::Element> musicButton, sfxButton;
    engine::Ref<engine::ui::Text> musicText, sfxText;
    engine::Ref<engine::Element> musicSfxButtonsPanel;
    engine::Ref<engine::ui::Text> messageText;
    engine::Ref<engine::Element> exitButtonHeartImage;
    engine::Ref<engine::ui::Text> exitButtonLifeText;
    QuitLevelPopupParamFile paramFile;

    void Init(std::function<void(bool)> popupAction);

    void ExitButtonPressed();
    void ContinueButtonPressed();
    void CloseButtonPressed();
    void MusicButtonPressed();
    void SfxButtonPressed();

    // Shows the switches as the audio settings stand.
    void RefreshSwitches();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Answer(bool leave);

    bool answered_ = false;
    engine::Subscription languageChanged_, audioChanged_;
};

}  // namespace Vantor::Level
