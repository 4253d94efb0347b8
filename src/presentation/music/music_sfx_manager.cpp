#include "presentation/music/music_sfx_manager.h"

#include <exception>
#include <string>

#include "framework/params/vantor_editor_prefs.h"
#include "platform/core/log.h"
#include "platform/storage/settings_store.h"

namespace Vantor::Audio {

void MusicSfxManager::Init() {
    AudioData = {};
    auto* store = runtime().TryGet<engine::SettingsStore>();
    const std::string key(VantorEditorPrefs::audio_key_audio_data);
    if (store && store->HasKey(key)) {
        try {
            AudioData = engine::FromJson<AudioDataGO>(store->GetString(key));
        } catch (const std::exception& e) {
            // A record that does not parse must not stop start-up: the player gets the starting
            // settings, stored again at the first change.
            AudioData = {};
            engine::LogError(key + ": " + e.what());
        }
    }
    engine::LogInfo("Módulo Music & Sfx iniciado con éxito :)");
    ReportInitialized();
}

void MusicSfxManager::Save() {
    auto* store = runtime().TryGet<engine::SettingsStore>();
    if (!store) return;
    store->SetString(std::string(VantorEditorPrefs::audio_key_audio_data), engine::ToJson(AudioData));
    store->Save();
}

}  // namespace Vantor::Audio
