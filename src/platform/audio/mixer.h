#pragma once
// The sound device behind the audio system; only the audio sources include this.

#include <filesystem>
#include <map>
#include <string>

struct Mix_Chunk;
struct _Mix_Music;

namespace engine::detail {

// SDL2_mixer: effects on numbered channels, one music stream. Opened on the first Open call;
// when no device can be opened every call does nothing. Loaded sounds are kept by file.
class Mixer {
public:
    Mixer() = default;
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Tries once; true while a device is open. error() says why not.
    bool Open();
    bool isOpen() const { return open_; }
    const std::string& error() const { return error_; }

    // False when the file cannot be loaded (error() says why).
    bool PlayEffect(int channel, const std::filesystem::path& file, bool loop, float volume);
    void SetEffectVolume(int channel, float volume);
    void PauseEffect(int channel, bool paused);
    void StopEffect(int channel);

    bool PlayMusic(const std::filesystem::path& file, bool loop, float volume);
    void SetMusicVolume(float volume);
    void PauseMusic(bool paused);
    void StopMusic();

private:
    Mix_Chunk* Chunk(const std::filesystem::path& file);
    _Mix_Music* Music(const std::filesystem::path& file);

    bool tried_ = false;
    bool open_ = false;
    int channels_ = 0;
    std::string error_;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<std::string, _Mix_Music*> music_;
};

}  // namespace engine::detail
