#pragma once

#include "platform/json/json.h"

namespace Vantor::Audio {

// The player's audio settings, stored as JSON under "key_audio_data".
struct AudioDataGO {
    bool MusicEnabled = true;
    bool SfxEnabled = true;
    float MusicVolume = 1;  // 0 to 1
    float SfxVolume = 1;    // 0 to 1
};
ENGINE_JSON_RECORD(AudioDataGO, MusicEnabled, SfxEnabled, MusicVolume, SfxVolume)

}  // namespace Vantor::Audio
