/*
 * Keeps a list of voices that stands for what should be heard and passes each change on to the
 * mixer. An AudioSource call finds the AudioSystem through its runtime and does nothing to the
 * sound without one. The list, not the device, decides what is playing: voices age by frame time
 * and leave through Drop, which also silences the mixer. Clips are looked up once by name and
 * kept.
 */
#include "platform/audio/audio.h"

#include <algorithm>

#include "platform/audio/mixer.h"
#include "platform/audio/sound_length.h"
#include "platform/core/log.h"
#include "platform/files/files.h"

namespace engine {

// ---- AudioSystem ----

AudioSystem::AudioSystem(std::filesystem::path resources, AudioOptions options, Runtime& runtime)
    : resources_(std::move(resources)), options_(options), runtime_(runtime), mixer_(std::make_unique<detail::Mixer>()) {}

// Defined here because the header only declares Mixer, and deleting it through the unique_ptr
// needs the full type.
AudioSystem::~AudioSystem() = default;

bool AudioSystem::deviceOpen() const { return mixer_->isOpen(); }

// Failures are cached too: a missing or unreadable clip keeps an entry without a length, so it is
// logged once and not looked up again. References stay valid as the map grows.
AudioSystem::Clip& AudioSystem::Resolve(const std::string& clip) {
    auto [it, added] = clips_.try_emplace(clip);
    Clip& entry = it->second;
    if (!added) return entry;
    std::optional<std::filesystem::path> file = JoinInside(resources_, clip);
    // The name "ui/click" tries ui/click.ogg, then ui/click.wav. A name like "step.1" already
    // counts as having an extension, so nothing is appended.
    if (file && !file->has_extension()) {
        for (const char* ending : {".ogg", ".wav"}) {
            std::filesystem::path candidate = *file;
            candidate += ending;
            if (Exists(candidate)) {
                file = candidate;
                break;
            }
        }
    }
    if (!file || !Exists(*file)) {
        LogWarning("Sound clip not found: " + clip);
        return entry;
    }
    entry.file = *file;
    if (auto bytes = ReadBinaryFile(*file)) entry.length = SoundLength(*bytes);
    if (!entry.length) LogWarning("Sound clip is not a WAV or Ogg file: " + clip);
    return entry;
}

void AudioSystem::Refused(Clip& clip, const std::string& name) {
    if (clip.refused) return;
    clip.refused = true;
    LogWarning("Sound clip cannot be played: " + name + " (" + mixer_->error() + ")");
}

std::optional<double> AudioSystem::ClipLength(const std::string& clip) { return Resolve(clip).length; }

int AudioSystem::FreeChannel() const {
    // The lowest channel no sound of ours holds, so two sounds never share one.
    for (int channel = 0;; ++channel)
        if (std::none_of(playing_.begin(), playing_.end(), [&](const Playing& p) { return p.voice.channel == channel; }))
            return channel;
}

void AudioSystem::Play(AudioSource& source) {
    // Stops first, so a source whose new clip is empty or unusable ends up silent instead of
    // keeping its old sound.
    Stop(source);
    if (source.clip().empty()) return;
    Clip& clip = Resolve(source.clip());
    if (!clip.length) return;

    if (options_.openDevice && !mixer_->isOpen() && !deviceNoted_) {
        // Set before the attempt, so a failed open is neither retried nor logged again.
        deviceNoted_ = true;
        if (!mixer_->Open()) LogInfo("Sound: no audio device (" + mixer_->error() + "), playing silently");
    }

    AudioVoice voice{.clip = source.clip(), .music = source.music(), .loop = source.loop(), .volume = source.Loudness()};
    if (voice.music) {
        // One music stream: the new music ends whatever music played before.
        for (size_t i = playing_.size(); i-- > 0;)
            if (playing_[i].voice.music) Drop(i);
        // The old music must be dropped before this call, since Drop halts the one stream and
        // would cut off the new music.
        if (mixer_->isOpen() && !mixer_->PlayMusic(clip.file, voice.loop, voice.volume)) Refused(clip, source.clip());
    } else {
        voice.channel = FreeChannel();
        if (mixer_->isOpen() && !mixer_->PlayEffect(voice.channel, clip.file, voice.loop, voice.volume))
            Refused(clip, source.clip());
    }
    // Added even when the mixer is closed or refused the clip, so isPlaying still follows the
    // clip's length. The plain pointer is only compared by address; the Ref is what gets tested
    // for a source that is gone.
    playing_.push_back({&source, &source, std::move(voice), *clip.length});
}

void AudioSystem::Drop(size_t index) {
    const AudioVoice& voice = playing_[index].voice;
    if (voice.music) mixer_->StopMusic();
    else mixer_->StopEffect(voice.channel);
    // Erasing ends the life of voice and shifts later entries down, so the mixer is told first and
    // loops that drop entries walk from the back.
    playing_.erase(playing_.begin() + static_cast<long>(index));
}

void AudioSystem::Stop(const AudioSource& source) {
    for (size_t i = playing_.size(); i-- > 0;)
        if (playing_[i].key == &source) Drop(i);
}

void AudioSystem::SetPaused(const AudioSource& source, bool paused) {
    for (Playing& p : playing_) {
        if (p.key != &source || p.voice.paused == paused) continue;
        p.voice.paused = paused;
        if (p.voice.music) mixer_->PauseMusic(paused);
        else mixer_->PauseEffect(p.voice.channel, paused);
    }
}

void AudioSystem::SetVolume(const AudioSource& source, float volume) {
    for (Playing& p : playing_) {
        if (p.key != &source) continue;
        p.voice.volume = volume;
        if (p.voice.music) mixer_->SetMusicVolume(volume);
        else mixer_->SetEffectVolume(p.voice.channel, volume);
    }
}

void AudioSystem::AfterUpdate(float) {
    const double dt = runtime_.clock().unscaledDeltaTime;
    for (size_t i = playing_.size(); i-- > 0;) {
        Playing& p = playing_[i];
        if (!p.source) {  // a source always stops when it goes; this is only a safety net
            Drop(i);
            continue;
        }
        if (p.voice.paused) continue;
        p.voice.played += dt;
        // With frames of 0.4 s a clip of 1 s reaches 0.4, 0.8 and 1.2, and is dropped on the
        // third. Looping voices count on past the length.
        if (!p.voice.loop && p.voice.played >= p.length) Drop(i);
    }
}

// The pointer leads into playing_, so it must not be kept across a later Play, Stop or
// AfterUpdate.
const AudioVoice* AudioSystem::VoiceOf(const AudioSource& source) const {
    for (const Playing& p : playing_)
        if (p.key == &source) return &p.voice;
    return nullptr;
}

std::vector<AudioVoice> AudioSystem::Voices() const {
    std::vector<AudioVoice> voices;
    for (const Playing& p : playing_) voices.push_back(p.voice);
    return voices;
}

// ---- AudioSource ----

void AudioSource::SetVolume(float volume) {
    settings_.volume = std::clamp(volume, 0.f, 1.f);
    if (AudioSystem* system = System()) system->SetVolume(*this, Loudness());
}

void AudioSource::SetMute(bool mute) {
    settings_.mute = mute;
    if (AudioSystem* system = System()) system->SetVolume(*this, Loudness());
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) return;  // a disabled source is silent
    if (AudioSystem* system = System()) system->Play(*this);
}

void AudioSource::Stop() {
    if (AudioSystem* system = System()) system->Stop(*this);
}

void AudioSource::Pause() {
    if (AudioSystem* system = System()) system->SetPaused(*this, true);
}

void AudioSource::UnPause() {
    if (AudioSystem* system = System()) system->SetPaused(*this, false);
}

bool AudioSource::isPlaying() const {
    const AudioSystem* system = System();
    const AudioVoice* voice = system ? system->VoiceOf(*this) : nullptr;
    // A paused voice stays in the list and keeps its channel, yet does not count as playing.
    return voice && !voice->paused;
}

void AudioSource::OnEnable() {
    if (settings_.playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
