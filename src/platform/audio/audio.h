#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace engine {

namespace detail {
class Mixer;
}

class AudioSource;

// One sound the mixer has been told to play.
struct AudioVoice {
    std::string clip;
    bool music = false;
    bool loop = false;
    bool paused = false;
    float volume = 1;   // what the mixer plays it at: the source's volume, 0 while muted
    double played = 0;  // seconds of real time since it started, pauses not counted
    int channel = -1;   // an effect's mixer channel (-1 for music)
};

struct AudioOptions {
    // False never touches the sound device (tests, tools): everything works, silently.
    bool openDevice = true;
};

// Plays the audio sources' clips on SDL2_mixer: effects on channels, music on the one stream.
// The device is opened with the first sound; without one (headless, CI, no sound card) the
// game hears nothing and notices nothing, and one info line says so. Whether a sound is
// playing is followed by the game's clock from the clip's length, device or not, so headless
// runs see the same as a player.
class AudioSystem final : public Subsystem {
public:
    // Clips are paths under the resource folder, with or without their .ogg or .wav ending.
    explicit AudioSystem(std::filesystem::path resources, AudioOptions options = {},
                         Runtime& runtime = Runtime::Current());
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Ends one-shot sounds whose clip has played out (by real time: the time scale does not
    // slow sound down).
    void AfterUpdate(float dt) override;

    // Whether a sound device is open; false until the first sound is played.
    bool deviceOpen() const;
    // What the mixer does for this source; null when it plays nothing.
    const AudioVoice* VoiceOf(const AudioSource& source) const;
    std::vector<AudioVoice> Voices() const;
    // Seconds the clip plays; nullopt when it is missing or not a sound file.
    std::optional<double> ClipLength(const std::string& clip);

private:
    friend class AudioSource;
    void Play(AudioSource& source);
    void Stop(const AudioSource& source);
    void SetPaused(const AudioSource& source, bool paused);
    void SetVolume(const AudioSource& source, float volume);

    struct Clip {
        std::filesystem::path file;
        std::optional<double> length;
        bool refused = false;  // the device could not play it; said once
    };
    struct Playing {
        Ref<AudioSource> source;
        const AudioSource* key;
        AudioVoice voice;
        double length;
    };
    Clip& Resolve(const std::string& clip);
    void Refused(Clip& clip, const std::string& name);
    void Drop(size_t index);
    int FreeChannel() const;

    std::filesystem::path resources_;
    AudioOptions options_;
    Runtime& runtime_;
    std::unique_ptr<detail::Mixer> mixer_;
    bool deviceNoted_ = false;
    std::map<std::string, Clip> clips_;
    std::vector<Playing> playing_;
};

struct AudioSourceSettings {
    std::string clip;
    bool music = false;        // the music stream (one at a time) rather than an effect channel
    bool loop = false;
    bool playOnAwake = true;   // plays each time it is enabled
    float volume = 1;
    bool mute = false;
};

// A sound in the scene. Only an enabled source on an active element makes a sound: Play is
// ignored otherwise, and disabling it or its element stops it. Enabling it again plays it
// afresh when it plays on awake. Without an AudioSystem it is simply silent.
class AudioSource final : public Component {
public:
    AudioSource() = default;
    explicit AudioSource(AudioSourceSettings settings) : settings_(std::move(settings)) {}

    // Clip, music and loop take effect at the next Play.
    const std::string& clip() const { return settings_.clip; }
    void SetClip(std::string clip) { settings_.clip = std::move(clip); }
    bool music() const { return settings_.music; }
    void SetMusic(bool music) { settings_.music = music; }
    bool loop() const { return settings_.loop; }
    void SetLoop(bool loop) { settings_.loop = loop; }
    bool playOnAwake() const { return settings_.playOnAwake; }
    void SetPlayOnAwake(bool play) { settings_.playOnAwake = play; }
    // Volume (clamped to 0..1) and mute reach a playing sound at once.
    float volume() const { return settings_.volume; }
    void SetVolume(float volume);
    bool mute() const { return settings_.mute; }
    void SetMute(bool mute);

    // From the start, replacing what this source played.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Started, not paused and not played out.
    bool isPlaying() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    AudioSystem* System() const { return runtime().TryGet<AudioSystem>(); }
    float Loudness() const { return settings_.mute ? 0 : settings_.volume; }

    AudioSourceSettings settings_;
};

}  // namespace engine
