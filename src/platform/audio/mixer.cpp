/*
 * Wraps SDL2_mixer so that without an open device each playback call does nothing or returns
 * false. Loaded files stay cached by path until the destructor, and the number of channels grows
 * as higher ones are asked for. Open has to succeed before anything can be heard.
 */
#include "platform/audio/mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {
// Maps 0..1 to SDL_mixer's 0..128 with rounding: 0.3 gives 38.4, so 38.
int MixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)); }
}  // namespace

Mixer::~Mixer() {
    if (!open_) return;
    // Playback is halted before the sounds are freed, and they are freed before the device closes,
    // so SDL_mixer does not play from freed data.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [file, chunk] : chunks_) Mix_FreeChunk(chunk);
    for (auto& [file, music] : music_) Mix_FreeMusic(music);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool Mixer::Open() {
    if (tried_) return open_;
    tried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error_ = SDL_GetError();
        return false;
    }
    Mix_Init(MIX_INIT_OGG);  // WAV needs no codec; an OGG that cannot be decoded fails when loaded
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // Read before the cleanup calls, which could replace the message.
        error_ = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    open_ = true;
    return true;
}

Mix_Chunk* Mixer::Chunk(const std::filesystem::path& file) {
    auto [it, added] = chunks_.try_emplace(file.string(), nullptr);
    // A failed load stays in the map as null, so the file is not tried again.
    if (added) it->second = Mix_LoadWAV(file.c_str());
    if (!it->second) error_ = Mix_GetError();
    return it->second;
}

_Mix_Music* Mixer::Music(const std::filesystem::path& file) {
    auto [it, added] = music_.try_emplace(file.string(), nullptr);
    if (added) it->second = Mix_LoadMUS(file.c_str());
    if (!it->second) error_ = Mix_GetError();
    return it->second;
}

bool Mixer::PlayEffect(int channel, const std::filesystem::path& file, bool loop, float volume) {
    if (!open_) return false;
    Mix_Chunk* chunk = Chunk(file);
    if (!chunk) return false;
    // Doubling keeps reallocation rare: asking for channels 0, 1, 2 and 4 in turn gives 1, 2, 4
    // and 8 channels.
    if (channel >= channels_) channels_ = Mix_AllocateChannels(std::max(channel + 1, channels_ * 2));
    Mix_Volume(channel, MixerVolume(volume));
    // SDL_mixer returns the channel used or -1 on failure, so channel 0 is a success too. A loop
    // count of -1 repeats without end.
    return Mix_PlayChannel(channel, chunk, loop ? -1 : 0) == channel;
}

void Mixer::SetEffectVolume(int channel, float volume) {
    // The lower bound matters because SDL_mixer takes -1 as all channels.
    if (open_ && channel >= 0 && channel < channels_) Mix_Volume(channel, MixerVolume(volume));
}

void Mixer::PauseEffect(int channel, bool paused) {
    if (!open_ || channel < 0 || channel >= channels_) return;
    if (paused) Mix_Pause(channel);
    else Mix_Resume(channel);
}

void Mixer::StopEffect(int channel) {
    if (open_ && channel >= 0 && channel < channels_) Mix_HaltChannel(channel);
}

bool Mixer::PlayMusic(const std::filesystem::path& file, bool loop, float volume) {
    if (!open_) return false;
    _Mix_Music* music = Music(file);
    if (!music) return false;
    Mix_VolumeMusic(MixerVolume(volume));
    return Mix_PlayMusic(music, loop ? -1 : 0) == 0;
}

void Mixer::SetMusicVolume(float volume) {
    if (open_) Mix_VolumeMusic(MixerVolume(volume));
}

void Mixer::PauseMusic(bool paused) {
    if (!open_) return;
    if (paused) Mix_PauseMusic();
    else Mix_ResumeMusic();
}

void Mixer::StopMusic() {
    if (open_) Mix_HaltMusic();
}

}  // namespace engine::detail
