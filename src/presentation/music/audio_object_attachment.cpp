/*
 * Copies the stored audio settings onto an AudioSource. The subclass chooses which switch and
 * volume apply, and one method serves waking, enabling and every later change event.
 */
#include "presentation/music/audio_object_attachment.h"

#include "presentation/music/music_sfx_action_manager.h"
#include "presentation/music/music_sfx_manager.h"

namespace Vantor::Audio {

void AudioObjectAttachment::Awake() {
    audioSource = engine::Ref<engine::AudioSource>(element().GetComponent<engine::AudioSource>());
    AudioDataChanged();
}

void AudioObjectAttachment::OnEnable() {
    AudioDataChanged();
    changed_ = MusicSfxActionManager::AudioDataChanged.Subscribe([this] { AudioDataChanged(); });
}

void AudioObjectAttachment::AudioDataChanged() {
    engine::AudioSource* source = audioSource.get();
    auto* data = MusicSfxManager::instance;
    auto* actions = MusicSfxActionManager::instance;
    if (!source || !data || !actions || !data->IsActiveAndEnabled() || !actions->IsActiveAndEnabled()) return;
    const bool on = Enabled(data->AudioData);
    source->SetEnabled(on);
    // While off, the source keeps its old volume; switching the setting on raises AudioDataChanged
    // again, which brings it up to date.
    if (on) source->SetVolume(Volume(data->AudioData));
}

}  // namespace Vantor::Audio
