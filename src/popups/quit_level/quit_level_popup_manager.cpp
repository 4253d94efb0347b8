/*
 * Runs the pause popup, which takes the choice to leave or go on and can toggle music and sound.
 * Init reads the settings and shows either the switches or a message. After that the switch
 * presses and the audio and language events lead to RefreshSwitches, which redraws both switches
 * from the audio manager's state. Exit, continue and close meet in Answer, which passes on a
 * single result.
 */
#include "popups/quit_level/quit_level_popup_manager.h"

#include "economy/lives/lives_action_manager.h"
#include "framework/params/vantor_streaming_assets_helper.h"
#include "platform/core/log.h"
#include "popups/level_popups_common.h"
#include "presentation/language/language_action_manager.h"
#include "presentation/music/music_sfx_action_manager.h"

namespace Vantor::Level {

namespace {

constexpr const char* kParamFile = "Vantor/quit_level_popup_params.json";
constexpr const char* kLanguageFile = "game_screen";

// A missing file and one that fails to parse both give the default record, in which the switches
// are off.
QuitLevelPopupParamFile ReadParams() {
    auto text = VantorStreamingAssetsHelper::readStreamingAssetFileData(kParamFile);
    if (!text) return {};
    try {
        return engine::FromJson<QuitLevelPopupParamFile>(*text);
    } catch (const std::exception& e) {
        engine::LogWarning(std::string(kParamFile) + ": " + e.what());
    }
    return {};
}

// Image, icon and label are each optional and are skipped on their own; a label whose key has no
// text keeps what it showed before.
void ShowSwitch(const engine::Ref<engine::Element>& button, const engine::Ref<engine::ui::Text>& label,
                bool on, const engine::SpritePtr& active, const engine::SpritePtr& inactive,
                const engine::SpritePtr& onIcon, const engine::SpritePtr& offIcon, const char* onText,
                const char* offText) {
    if (button) {
        if (auto* image = button->GetComponent<engine::ui::Image>()) image->sprite = on ? active : inactive;
        if (engine::Element* icon = button->Find("Icon"))
            if (auto* image = icon->GetComponent<engine::ui::Image>()) image->sprite = on ? onIcon : offIcon;
    }
    if (label)
        if (auto text = Language::LanguageActionManager::Text(kLanguageFile, on ? onText : offText))
            label->SetText(*text);
}

}  // namespace

void QuitLevelPopupManager::OnEnable() {
    // An event may arrive before Init; RefreshSwitches then returns at once, because the flag it
    // tests starts out false. The lambdas hold this object, so OnDisable drops the subscriptions.
    languageChanged_ =
        Language::LanguageActionManager::LanguageChanged.Subscribe([this] { RefreshSwitches(); });
    audioChanged_ = Audio::MusicSfxActionManager::AudioDataChanged.Subscribe([this] { RefreshSwitches(); });
}

void QuitLevelPopupManager::OnDisable() {
    languageChanged_.Reset();
    audioChanged_.Reset();
}

void QuitLevelPopupManager::Init(std::function<void(bool)> action) {
    popupAction = std::move(action);
    const auto* lives = Lives::LivesActionManager::instance;
    if (!lives || !lives->UseLives()) {
        SetActive(exitButtonHeartImage, false);
        if (exitButtonLifeText) exitButtonLifeText->element().SetActive(false);
    }
    // The settings must be stored before RefreshSwitches runs, since it tests the same flag.
    paramFile = ReadParams();
    const bool switches = paramFile.useSoundAndSfxButtons;
    if (messageText) messageText->element().SetActive(!switches);
    SetActive(musicSfxButtonsPanel, switches);
    if (switches) RefreshSwitches();
}

void QuitLevelPopupManager::RefreshSwitches() {
    if (!paramFile.useSoundAndSfxButtons) return;
    const auto* audio = Audio::MusicSfxActionManager::instance;
    // Without an audio manager both switches show as on, and pressing them changes nothing.
    const bool music = audio ? audio->MusicEnabled() : true;
    const bool sfx = audio ? audio->SfxEnabled() : true;
    ShowSwitch(musicButton, musicText, music, activeButtonSprite, inactiveButtonSprite, musicOnIconSprite,
               musicOffIconSprite, "pausepopup.musicon", "pausepopup.musicoff");
    ShowSwitch(sfxButton, sfxText, sfx, activeButtonSprite, inactiveButtonSprite, sfxOnIconSprite,
               sfxOffIconSprite, "pausepopup.soundon", "pausepopup.soundoff");
}

void QuitLevelPopupManager::MusicButtonPressed() {
    if (auto* audio = Audio::MusicSfxActionManager::instance) audio->SetMusicEnabled(!audio->MusicEnabled());
    RefreshSwitches();
}

void QuitLevelPopupManager::SfxButtonPressed() {
    if (auto* audio = Audio::MusicSfxActionManager::instance) audio->SetSfxEnabled(!audio->SfxEnabled());
    RefreshSwitches();
}

void QuitLevelPopupManager::Answer(bool leave) {
    // The flag stops a second answer; Closing also stops a first one when the popup is already on
    // its way out.
    if (answered_ || Closing(popupManager)) return;
    answered_ = true;
    CloseThen(popupManager, [action = popupAction, leave] {
        if (action) action(leave);
    });
}

void QuitLevelPopupManager::ExitButtonPressed() {
    Answer(true);
}

void QuitLevelPopupManager::ContinueButtonPressed() {
    Answer(false);
}

void QuitLevelPopupManager::CloseButtonPressed() {
    Answer(false);
}

}  // namespace Vantor::Level
