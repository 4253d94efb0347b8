/*
 * Translates the two on/off events into analytics event names while the component is enabled;
 * volume changes raise neither event and so are not logged.
 */
#include "presentation/music/music_actions_connector.h"

#include "presentation/analytics/firebase_analytics_manager.h"
#include "presentation/music/music_sfx_action_manager.h"

namespace Vantor::Audio {

void MusicActionsConnector::OnEnable() {
    music_ =
        MusicSfxActionManager::MusicEnableChanged.Subscribe([this](bool on) { OnMusicEnableChanged(on); });
    sfx_ = MusicSfxActionManager::SfxEnableChanged.Subscribe([this](bool on) { OnSfxEnableChanged(on); });
}

void MusicActionsConnector::OnDisable() {
    music_.Reset();
    sfx_.Reset();
}

void MusicActionsConnector::OnMusicEnableChanged(bool enabled) {
    // The setter raises its event even for an unchanged value, so two "music_on" in a row are
    // possible.
    Firebase::FirebaseAnalyticsManager::Log(enabled ? "music_on" : "music_off");
}

void MusicActionsConnector::OnSfxEnableChanged(bool enabled) {
    Firebase::FirebaseAnalyticsManager::Log(enabled ? "sound_on" : "sound_off");
}

}  // namespace Vantor::Audio
