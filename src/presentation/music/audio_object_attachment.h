#pragma once

#include "platform/audio/audio.h"
#include "platform/core/component.h"
#include "presentation/music/audio_data_go.h"

namespace Vantor::Audio {

// Applies the player's music or sound effects setting to the audio source on its element: the
// source is enabled (at the setting's volume) or disabled. Nothing is touched while the audio
// modules are missing or switched off, so the source then plays as the scene set it up.
class AudioObjectAttachment : public engine::Component {
  public:
    engine::Ref<engine::AudioSource> audioSource;

    void AudioDataChanged();

  protected:
    void Awake() override;
    // Also on every enable: a change made while the element was hidden must not be missed.
    void OnEnable() override;
    void OnDisable() override { changed_.Reset(); }

    virtual bool Enabled(const AudioDataGO& data) const = 0;
    virtual float Volume(const AudioDataGO& data) const = 0;

  private:
    engine::Subscription changed_;
};

class MusicObjectAttachment : public AudioObjectAttachment {
  protected:
    bool Enabled(const AudioDataGO& data) const override { return data.MusicEnabled; }
    float Volume(const AudioDataGO& data) const override { return data.MusicVolume; }
};

class SfxObjectAttachment : public AudioObjectAttachment {
  protected:
    bool Enabled(const AudioDataGO& data) const override { return data.SfxEnabled; }
    float Volume(const AudioDataGO& data) const override { return data.SfxVolume; }
};

}  // namespace Vantor::Audio
