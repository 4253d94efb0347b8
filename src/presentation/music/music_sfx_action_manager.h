#pragma once

#include "framework/module/vantor_module.h"

namespace Vantor::Audio {

// The operations on the player's audio settings. Every write saves and announces, also when
// the value does not change.
class MusicSfxActionManager : public VantorModule {
  public:
    static inline MusicSfxActionManager* instance = nullptr;

    static inline engine::Event<> AudioDataChanged;
    static inline engine::Event<bool> MusicEnableChanged;
    static inline engine::Event<bool> SfxEnableChanged;

    MusicSfxActionManager() { moduleType = ModuleType::Music_Sfx; }

    void Init() override;

    // The stored settings; the starting ones (on, volume 1) without the data module.
    bool MusicEnabled() const;
    bool SfxEnabled() const;
    float MusicVolume() const;
    float SfxVolume() const;

    // Set, save, raise AudioDataChanged, then MusicEnableChanged or SfxEnableChanged.
    void SetMusicEnabled(bool enabled);
    void SetSfxEnabled(bool enabled);
    void SetMusicVolume(float volume);
    void SetSfxVolume(float volume);

  protected:
    void Awake() override { ClaimInstance(instance); }
    void OnDestroy() override { ReleaseInstance(instance); }

  private:
    template <class F>
    void Change(F&& change);
};

}  // namespace Vantor::Audio
