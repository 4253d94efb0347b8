#pragma once

#include "framework/module/vantor_module.h"
#include "presentation/music/audio_data_go.h"

namespace Vantor::Audio {

// Holds the player's audio settings; MusicSfxActionManager changes them.
class MusicSfxManager : public VantorModule {
  public:
    static inline MusicSfxManager* instance = nullptr;

    // Music and sound effects on at volume 1 until a stored record says otherwise.
    AudioDataGO AudioData;

    MusicSfxManager() { moduleType = ModuleType::Music_Sfx; }

    // Reads the stored record; with none (or a broken one) keeps the defaults, unstored until
    // the first change.
    void Init() override;
    // Stores the record and saves the settings store.
    void Save();

  protected:
    void Awake() override { ClaimInstance(instance); }
    void OnDestroy() override { ReleaseInstance(instance); }
};

}  // namespace Vantor::Audio
