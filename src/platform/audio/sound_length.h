#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace engine {

// How many seconds a WAV (PCM) or Ogg (Vorbis or Opus) file plays, read from its headers without
// decoding it; nullopt for anything else. The audio system follows sounds by the game's clock with
// this, so what counts as playing is the same with or without a sound device.
std::optional<double> SoundLength(std::span<const uint8_t> file);

}  // namespace engine
