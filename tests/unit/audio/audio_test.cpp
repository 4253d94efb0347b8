/*
 * Tests the reading of a sound's length from its file bytes, then how audio sources drive the
 * voices of the audio system. The first fixture writes two real clips to a temporary resource
 * folder. One fixture built on it runs the system without opening a device, so a sound's end comes
 * from frame time alone. The other lets SDL open a device, first with a driver name that does not
 * exist and then with the dummy one, to compare the voices with SDL_mixer's own state. Tests move
 * time in steps of 0.1 s through Run, since sounds age only as frames pass.
 */
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "audio/sound_files.h"
#include "files/temp_folder.h"
#include "platform/audio/audio.h"
#include "platform/audio/sound_length.h"
#include "support/runtime_fixture.h"

using engine::AudioSource;
using engine::AudioSourceSettings;
using engine::AudioSystem;
using engine::Element;

struct LengthCase {
    const char* name;
    std::vector<uint8_t> file;
    std::optional<double> seconds;
};

TEST(SoundLength, ReadsTheLengthFromTheHeadersOfEachKindOfFile) {
    // Two seconds at 8000 Hz are 32000 data bytes after a 44-byte header. Half of the 32044 bytes
    // is 16022, so 15978 data bytes remain although the header still promises 32000. At 16000
    // bytes a second that is 0.998625 s, which is what the reader must report.
    std::vector<uint8_t> cut = sound_files::Wave(2);
    cut.resize(cut.size() / 2);
    // The Vorbis length is the last real granule over the rate, 88200 / 44100 = 2 s; the page with
    // granule -1 that ends the file must be passed over. Opus granules count at 48 kHz and include
    // the pre-skip, so (48312 - 312) / 48000 = 1 s.
    const LengthCase cases[] = {
        {"wave", sound_files::Wave(1.5), 1.5},
        {"wave at 44.1 kHz", sound_files::Wave(0.25, 44100), 0.25},
        {"wave with a chunk before the data", sound_files::Wave(0.5, 8000, true), 0.5},
        {"wave cut short plays what it has", cut, (cut.size() - 44) / 16000.0},
        {"vorbis", sound_files::VorbisHeaders(44100, 88200), 2.0},
        {"opus, less its pre-skip", sound_files::OpusHeaders(312, 48000 + 312), 1.0},
        {"not a sound", {'I', 'D', '3', 4, 0, 0, 0, 0}, std::nullopt},
        {"empty", {}, std::nullopt},
        {"wave without a format", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E', 'd', 'a', 't', 'a', 0, 0, 0, 0},
         std::nullopt},
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<double> length = engine::SoundLength(c.file);
        // Asserts rather than expects, because the comparison below dereferences both optionals.
        ASSERT_EQ(length.has_value(), c.seconds.has_value());
        if (length) {
            EXPECT_NEAR(*length, *c.seconds, 1e-9);
        }
    }
}

// A fresh resource folder with two clips.
class SoundFolder : public testing_support::RuntimeTest {
protected:
    // Runs before the constructors of the derived fixtures, so the clips are on disk before an
    // audio system is given the folder. The click lasts 0.5 s and the theme 2 s; the timings in
    // the tests rest on these lengths.
    SoundFolder() {
        sound_files::Write(resources / "Sounds/click.wav", sound_files::Wave(0.5));
        sound_files::Write(resources / "Sounds/theme.wav", sound_files::Wave(2));
    }

    AudioSource& Source(Element& e, AudioSourceSettings settings) { return e.AddComponent<AudioSource>(std::move(settings)); }
    // Rounds to the nearest frame count: in floating point 0.3 / 0.1 comes out just below 3, and a
    // plain cast would lose a frame.
    void Run(double seconds) { rt.RunFrames(static_cast<int>(std::lround(seconds / 0.1)), 0.1f); }

    engine::test::TempFolder resources;
};

// Without a sound device, as in every headless run.
class Audio : public SoundFolder {
protected:
    Audio() : audio(&rt.AddSubsystem<AudioSystem>(resources.Path(), engine::AudioOptions{.openDevice = false})) {}
    AudioSystem* audio;
};

// Play is refused in both ways a source can be off: its own enabled flag, and an element that is
// inactive. A refused Play leaves no voice behind, rather than a silent or waiting one.
TEST_F(Audio, ADisabledSourceIsSilentEvenWhenToldToPlay) {
    Element& e = rt.CreateElement("e");
    AudioSource& source = Source(e, {.clip = "Sounds/click.wav", .playOnAwake = false});
    source.SetEnabled(false);
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(audio->Voices().empty());

    Element& hidden = rt.CreateElement("hidden", false);
    AudioSource& inactive = Source(hidden, {.clip = "Sounds/click.wav", .playOnAwake = false});
    inactive.Play();
    EXPECT_EQ(audio->VoiceOf(inactive), nullptr);
}

// The theme loops, so it cannot run out by itself and only the disabling can empty the voice list.
TEST_F(Audio, DisablingASourceOrItsElementStopsIt) {
    Element& e = rt.CreateElement("e");
    AudioSource& source = Source(e, {.clip = "Sounds/theme.wav", .loop = true});
    ASSERT_TRUE(source.isPlaying());
    source.SetEnabled(false);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(audio->Voices().empty());

    source.SetEnabled(true);  // plays on awake, so it starts afresh
    Run(0.5);
    e.SetActive(false);
    EXPECT_TRUE(audio->Voices().empty());

    Element& doomed = rt.CreateElement("doomed");
    Source(doomed, {.clip = "Sounds/click.wav"});
    doomed.Destroy();
    // Destroy works at the end of a frame, so one must pass. It lasts 0.1 s, less than the 0.5 s
    // click, so the voice is gone because of the destruction and not because the clip ended.
    Run(0.1);
    EXPECT_TRUE(audio->Voices().empty());
}

// Both sources sit on one element that starts inactive, so adding them plays nothing. Reactivation
// makes a new voice with played at 0 instead of resuming at the 1 s reached before.
TEST_F(Audio, PlayOnAwakePlaysEachTimeTheElementBecomesActive) {
    Element& e = rt.CreateElement("e", false);
    AudioSource& music = Source(e, {.clip = "Sounds/theme", .music = true, .loop = true});
    AudioSource& quiet = Source(e, {.clip = "Sounds/click", .playOnAwake = false});
    EXPECT_FALSE(music.isPlaying());
    e.SetActive(true);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_FALSE(quiet.isPlaying());
    Run(1);
    EXPECT_NEAR(audio->VoiceOf(music)->played, 1, 1e-6);
    e.SetActive(false);
    EXPECT_FALSE(music.isPlaying());
    e.SetActive(true);
    ASSERT_TRUE(music.isPlaying());
    EXPECT_EQ(audio->VoiceOf(music)->played, 0);  // from the start again
}

TEST_F(Audio, VolumeMuteAndLoopReachTheMixer) {
    Element& e = rt.CreateElement("e");
    AudioSource& source = Source(e, {.clip = "Sounds/click.wav", .loop = true, .volume = 0.25f});
    const engine::AudioVoice* voice = audio->VoiceOf(source);
    ASSERT_NE(voice, nullptr);
    EXPECT_TRUE(voice->loop);
    EXPECT_FALSE(voice->music);
    EXPECT_FLOAT_EQ(voice->volume, 0.25f);
    source.SetVolume(0.5f);
    EXPECT_FLOAT_EQ(audio->VoiceOf(source)->volume, 0.5f);
    source.SetMute(true);
    EXPECT_FLOAT_EQ(audio->VoiceOf(source)->volume, 0);
    // Out-of-range volumes are clamped to 1. The source keeps its own volume while muted, so this
    // change is stored now and reaches the voice once the mute is lifted.
    source.SetVolume(3);
    EXPECT_FLOAT_EQ(source.volume(), 1);
    source.SetMute(false);
    EXPECT_FLOAT_EQ(audio->VoiceOf(source)->volume, 1);
    // A voice takes its loop flag when it starts: the sound under way goes on looping, and the
    // Play below makes one that does not.
    source.SetLoop(false);  // for the next play
    EXPECT_TRUE(audio->VoiceOf(source)->loop);
    source.Play();
    EXPECT_FALSE(audio->VoiceOf(source)->loop);
}

// After 0.4 s the 0.5 s click is still on; after 0.6 s it is over. The looping source with the
// same clip is still playing after 5.6 s.
TEST_F(Audio, AOneShotEndsWhenItsClipHasPlayedOutByRealTime) {
    Element& e = rt.CreateElement("e");
    AudioSource& click = Source(e, {.clip = "Sounds/click.wav"});
    AudioSource& loop = Source(e, {.clip = "Sounds/click.wav", .loop = true});
    rt.clock().timeScale = 0;  // a paused game still lets its sounds end
    Run(0.4);
    EXPECT_TRUE(click.isPlaying());
    Run(0.2);
    EXPECT_FALSE(click.isPlaying());
    Run(5);
    EXPECT_TRUE(loop.isPlaying());
}

// The click plays 0.2 s, is paused for 2 s, then needs 0.3 s more: it is still on after another
// 0.2 s and over after 0.4 s. While paused it does not count as playing, yet its voice stays and
// holds the position.
TEST_F(Audio, APausedSoundHoldsItsPlace) {
    Element& e = rt.CreateElement("e");
    AudioSource& click = Source(e, {.clip = "Sounds/click.wav"});
    Run(0.2);
    click.Pause();
    EXPECT_FALSE(click.isPlaying());
    ASSERT_NE(audio->VoiceOf(click), nullptr);
    EXPECT_TRUE(audio->VoiceOf(click)->paused);
    Run(2);
    click.UnPause();
    Run(0.2);
    EXPECT_TRUE(click.isPlaying());
    Run(0.2);
    EXPECT_FALSE(click.isPlaying());
}

// Starting a second music source ends the first one's sound. Music has channel -1, while effects
// get the lowest free channel, counted from 0. No frame runs here, so no clip can end by itself.
TEST_F(Audio, OneMusicStreamAndAChannelPerEffect) {
    Element& e = rt.CreateElement("e");
    AudioSource& menu = Source(e, {.clip = "Sounds/theme.wav", .music = true, .loop = true});
    AudioSource& game = Source(e, {.clip = "Sounds/theme.wav", .music = true, .loop = true});
    EXPECT_FALSE(menu.isPlaying());
    EXPECT_TRUE(game.isPlaying());
    EXPECT_EQ(audio->VoiceOf(game)->channel, -1);

    AudioSource& a = Source(e, {.clip = "Sounds/click.wav"});
    AudioSource& b = Source(e, {.clip = "Sounds/click.wav"});
    EXPECT_EQ(audio->VoiceOf(a)->channel, 0);
    EXPECT_EQ(audio->VoiceOf(b)->channel, 1);
    a.Stop();
    AudioSource& c = Source(e, {.clip = "Sounds/theme.wav"});
    EXPECT_EQ(audio->VoiceOf(c)->channel, 0);  // a's channel is free again
    b.Play();  // replaces b's own sound
    // The three voices are game, b and c; menu and a have none left, and playing b again added no
    // second voice.
    EXPECT_EQ(audio->Voices().size(), 3u);
}

// The missing clip is tried twice, once when the source awakes and once by the explicit Play, but
// gives one log line. The other sources cover a file that is not a sound, a path that leads out of
// the resource folder and no clip name at all.
TEST_F(Audio, MissingAndUnreadableClipsPlayNothingAndAreReportedOnce) {
    sound_files::Write(resources / "Sounds/notes.txt", {'h', 'i'});
    Element& e = rt.CreateElement("e");
    AudioSource& missing = Source(e, {.clip = "Sounds/nothing"});
    missing.Play();
    AudioSource& text = Source(e, {.clip = "Sounds/notes.txt"});
    AudioSource& outside = Source(e, {.clip = "../Sounds/click.wav"});
    AudioSource& none = Source(e, {});
    EXPECT_TRUE(audio->Voices().empty());
    EXPECT_FALSE(missing.isPlaying() || text.isPlaying() || outside.isPlaying() || none.isPlaying());
    int notFound = 0;
    for (const auto& entry : rt.log().Captured())
        if (entry.message == "Sound clip not found: Sounds/nothing") ++notFound;
    EXPECT_EQ(notFound, 1);
    EXPECT_TRUE(rt.log().Contains("not a WAV or Ogg file: Sounds/notes.txt", engine::LogLevel::Warning));
    EXPECT_FALSE(audio->deviceOpen());
}

// The ending is looked up for both formats, .wav and .ogg. The lengths can be compared exactly,
// since 66150 / 22050 and 8000 / 16000 divide without rounding.
TEST_F(Audio, ClipsAreFoundWithOrWithoutTheirEnding) {
    sound_files::Write(resources / "Sounds/tune.ogg", sound_files::VorbisHeaders(22050, 22050 * 3));
    EXPECT_EQ(audio->ClipLength("Sounds/tune"), 3.0);
    EXPECT_EQ(audio->ClipLength("Sounds/click"), 0.5);
    EXPECT_EQ(audio->ClipLength("Sounds/click.wav"), 0.5);
}

// Uses a bare runtime instead of the fixture, so that no audio system exists. Sources must accept
// the same calls and simply stay silent.
TEST(AudioWithoutSystem, SourcesAreSilentWithoutAnAudioSystem) {
    engine::Runtime rt({.echoLog = false});
    Element& e = rt.CreateElement("e");
    AudioSource& source = e.AddComponent<AudioSource>(AudioSourceSettings{.clip = "Sounds/click.wav"});
    source.Play();
    source.SetVolume(0.5f);
    rt.RunFrames(2);
    EXPECT_FALSE(source.isPlaying());
}

// Sets an environment variable for one test.
class ScopedEnvironment {
public:
    // The old value is copied before setenv, which may invalidate the pointer that getenv
    // returned.
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    // A variable that was not set before is removed again, not left empty.
    ~ScopedEnvironment() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }
    // A copy would restore the variable a second time, possibly after someone else had changed it.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // Held as a pointer, not copied, so the string must outlive this object; a literal does.
    const char* name_;
    std::optional<std::string> old_;
};

// With the sound device SDL is told to use; the device opens with the first sound.
class AudioDevice : public SoundFolder {
protected:
    // The variable must be set before the first sound, as SDL reads it when its audio starts.
    // Keeping it in a member holds it for the rest of the test, beyond this call.
    AudioSystem& Open(const char* driver) {
        driver_.emplace("SDL_AUDIODRIVER", driver);
        return rt.AddSubsystem<AudioSystem>(resources.Path());
    }

private:
    std::optional<ScopedEnvironment> driver_;
};

// The failed opening is reported with the first sound and not again with the second. Voices still
// age without a device, so the 0.5 s click is over after 1 s.
TEST_F(AudioDevice, WithoutADeviceItSaysSoOnceAndGoesOnSilently) {
    AudioSystem& audio = Open("no-such-driver");
    Element& e = rt.CreateElement("e");
    AudioSource& a = Source(e, {.clip = "Sounds/click.wav"});
    AudioSource& b = Source(e, {.clip = "Sounds/theme.wav", .music = true});
    EXPECT_FALSE(audio.deviceOpen());
    EXPECT_TRUE(a.isPlaying());
    EXPECT_TRUE(b.isPlaying());
    Run(1);
    EXPECT_FALSE(a.isPlaying());
    int lines = 0;
    for (const auto& entry : rt.log().Captured())
        if (entry.message.find("no audio device") != std::string::npos && entry.level == engine::LogLevel::Info) ++lines;
    EXPECT_EQ(lines, 1);
}

TEST_F(AudioDevice, OnTheDummyDeviceVolumesAndPlaysReachSdlMixer) {
    AudioSystem& audio = Open("dummy");
    Element& e = rt.CreateElement("e");
    AudioSource& click = Source(e, {.clip = "Sounds/click.wav", .loop = true, .volume = 0.25f});
    // Can be asked only after a source has played, because the first sound opens the device.
    if (!audio.deviceOpen()) GTEST_SKIP() << "SDL has no dummy audio driver here";
    const int channel = audio.VoiceOf(click)->channel;
    EXPECT_EQ(Mix_Playing(channel), 1);
    // A volume of -1 only queries. SDL_mixer's scale ends at 128, so 0.25 becomes 32, and the
    // music's 0.5 below becomes 64.
    EXPECT_EQ(Mix_Volume(channel, -1), 32);
    click.SetMute(true);
    EXPECT_EQ(Mix_Volume(channel, -1), 0);
    click.Pause();
    // The mixer's own pause flag is a tick count that its audio thread can race with on a
    // loaded machine, so the voice's state is what is checked here.
    EXPECT_TRUE(audio.VoiceOf(click)->paused);
    click.Stop();
    EXPECT_EQ(Mix_Playing(channel), 0);

    AudioSource& theme = Source(e, {.clip = "Sounds/theme.wav", .music = true, .loop = true, .volume = 0.5f});
    EXPECT_TRUE(theme.isPlaying());
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    e.SetActive(false);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}
