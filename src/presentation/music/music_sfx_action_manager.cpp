/*
 * Reads and writes the settings record held by MusicSfxManager. Each setter goes through Change,
 * which edits, saves and announces; the on/off setters then raise their own event, whose listeners
 * find the record already updated.
 */
#include "presentation/music/music_sfx_action_manager.h"

#include "platform/core/log.h"
#include "presentation/music/music_sfx_manager.h"

namespace Vantor::Audio {

namespace {
const AudioDataGO& Data() {
    // Static, because callers receive a reference that must outlive this call.
    static const AudioDataGO kStarting;
    return MusicSfxManager::instance ? MusicSfxManager::instance->AudioData : kStarting;
}
}  // namespace

void MusicSfxActionManager::Init() {
    engine::LogInfo("Music & Sfx Action Manager iniciado con éxito :)");
    ReportInitialized();
}

bool MusicSfxActionManager::MusicEnabled() const {
    return Data().MusicEnabled;
}
bool MusicSfxActionManager::SfxEnabled() const {
    return Data().SfxEnabled;
}
float MusicSfxActionManager::MusicVolume() const {
    return Data().MusicVolume;
}
float MusicSfxActionManager::SfxVolume() const {
    return Data().SfxVolume;
}

template <class F>
void MusicSfxActionManager::Change(F&& change) {
    if (auto* data = MusicSfxManager::instance) {
        change(data->AudioData);
        data->Save();
    }
    // Raised last, since listeners read the record back instead of receiving values. It is raised
    // without a data module too, although nothing was changed or saved then.
    AudioDataChanged.Raise();
}

void MusicSfxActionManager::SetMusicEnabled(bool enabled) {
    Change([enabled](AudioDataGO& d) { d.MusicEnabled = enabled; });
    MusicEnableChanged.Raise(enabled);
}

void MusicSfxActionManager::SetSfxEnabled(bool enabled) {
    Change([enabled](AudioDataGO& d) { d.SfxEnabled = enabled; });
    SfxEnableChanged.Raise(enabled);
}

void MusicSfxActionManager::SetMusicVolume(float volume) {
    Change([volume](AudioDataGO& d) { d.MusicVolume = volume; });
}

void MusicSfxActionManager::SetSfxVolume(float volume) {
    Change([volume](AudioDataGO& d) { d.SfxVolume = volume; });
}

}  // namespace Vantor::Audio
