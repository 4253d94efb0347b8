/*
 * Drives the music and sound switches and volumes and checks what reaches the playing sources, the
 * stored record and the analytics. The fixture's constructor sets up the clips, the silent audio
 * system and the analytics; Start then adds the data manager, the action manager and the
 * connector. A test changes a setting through the action manager, then reads the voices, the
 * parsed "key_audio_data" record and the list of event names. Until Start has run, data and
 * actions are null, so a test that uses them calls it first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/sound_files.h"
#include "framework/firebase/firebase_core_manager.h"
#include "framework/module_fixture.h"
#include "platform/audio/audio.h"
#include "platform/services/analytics_services.h"
#include "presentation/analytics/firebase_analytics_manager.h"
#include "presentation/music/audio_object_attachment.h"
#include "presentation/music/music_actions_connector.h"
#include "presentation/music/music_sfx_action_manager.h"
#include "presentation/music/music_sfx_manager.h"
#include "scenes/audio_sources.h"

namespace {

using namespace Vantor::Audio;
using engine::AudioSource;

// The two audio modules and the analytics connector, with a silent audio system, the menu
// music and one sound effect source.
class MusicSfx : public framework_test::ModuleTest {
  protected:
    MusicSfx() {
        sound_files::Write(folders.Resources() / "Audio/theme.wav", sound_files::Wave(2));
        sound_files::Write(folders.Resources() / "Audio/click.wav", sound_files::Wave(0.2));
        audio = &rt.AddSubsystem<engine::AudioSystem>(folders.Resources(),
                                                      engine::AudioOptions{.openDevice = false});
        Services();
        analytics = &rt.Provide(std::make_unique<engine::LocalAnalytics>());
        // The service is also registered under its interface, while the fixture keeps the concrete
        // type that can list its events.
        rt.Alias<engine::AnalyticsService>(*analytics);
        modules = &rt.CreateElement("Modules");
        modules->AddComponent<Vantor::Firebase::FirebaseCoreManager>();
        modules->AddComponent<Vantor::Firebase::FirebaseAnalyticsManager>();
        Frames(3);  // the cloud dependency check answers
    }

    // Kept out of the constructor so that a test can prepare the store and build a data manager of
    // its own, as the stored record test does. The data manager's Init reads the record, and it
    // runs ahead of the action manager's.
    void Start() {
        data = &modules->AddChild("MusicSfxManager").AddComponent<MusicSfxManager>();
        actions = &modules->AddChild("MusicSfxActionManager").AddComponent<MusicSfxActionManager>();
        modules->AddChild("MusicActionsConnector").AddComponent<MusicActionsConnector>();
        data->Init();
        actions->Init();
    }

    // The source goes on the element before the attachment, so the attachment finds it there when
    // it is added.
    template <class Attachment>
    AudioSource& Source(const char* name, engine::AudioSourceSettings settings) {
        engine::Element& e = rt.CreateElement(name);
        auto& source = e.AddComponent<AudioSource>(std::move(settings));
        e.AddComponent<Attachment>();
        return source;
    }
    // Leaves playOnAwake at its default; the tests expect a voice as soon as this returns, without
    // running a frame.
    AudioSource& Music() {
        return Source<MusicObjectAttachment>("Music", {.clip = "Audio/theme", .music = true, .loop = true});
    }
    // Does not play by itself, so a voice for it can only come from a call to Play.
    AudioSource& Effect() {
        return Source<SfxObjectAttachment>("Effect", {.clip = "Audio/click", .playOnAwake = false});
    }

    // Names in the order they were reported since the fixture was made. Nothing clears them
    // between steps, so each check compares the whole history.
    std::vector<std::string> Events() const {
        std::vector<std::string> names;
        for (const auto& e : analytics->Events()) names.push_back(e.name);
        return names;
    }
    // Parsed from the store and not taken from the manager, so it shows what was really saved.
    AudioDataGO Stored() { return engine::FromJson<AudioDataGO>(store.GetString("key_audio_data")); }

    engine::AudioSystem* audio = nullptr;
    engine::LocalAnalytics* analytics = nullptr;
    engine::Element* modules = nullptr;
    MusicSfxManager* data = nullptr;
    MusicSfxActionManager* actions = nullptr;
};

TEST_F(MusicSfx, AFirstStartHasBothOnAtFullVolumeAndStoresNothing) {
    Start();
    EXPECT_TRUE(data->initialized);
    EXPECT_TRUE(actions->initialized);
    EXPECT_TRUE(actions->MusicEnabled());
    EXPECT_TRUE(actions->SfxEnabled());
    EXPECT_FLOAT_EQ(actions->MusicVolume(), 1);
    EXPECT_FLOAT_EQ(actions->SfxVolume(), 1);
    // Defaults are not written back; the record appears with the first setter call, even one that
    // changes nothing.
    EXPECT_FALSE(store.HasKey("key_audio_data"));
    EXPECT_TRUE(rt.log().Contains("Módulo Music & Sfx iniciado con éxito :)"));
    EXPECT_TRUE(rt.log().Contains("Music & Sfx Action Manager iniciado con éxito :)"));
}

TEST_F(MusicSfx, AStoredRecordIsReadAndABrokenOneStartsOver) {
    struct Case {
        const char* stored;
        bool readable;
    };
    // The readable record differs from the defaults in both checked fields, music off and volume
    // 0.25 against on and 1, so ignoring it would show. One field of the wrong type is enough to
    // drop a record.
    for (const Case& c :
         {Case{R"({"MusicEnabled":false,"SfxEnabled":true,"MusicVolume":0.25,"SfxVolume":1})", true},
          Case{"{not json", false}, Case{"[]", false}, Case{R"({"MusicEnabled":"no"})", false},
          Case{"", false}}) {
        SCOPED_TRACE(c.stored);
        store.SetString("key_audio_data", c.stored);
        MusicSfxManager& manager = rt.CreateElement("Data").AddComponent<MusicSfxManager>();
        // The error count below must cover this case's Init alone; without clearing, the broken
        // cases would add up.
        rt.log().ClearCaptured();
        manager.Init();
        EXPECT_TRUE(manager.initialized);  // start-up goes on either way
        EXPECT_EQ(manager.AudioData.MusicEnabled, !c.readable);
        EXPECT_FLOAT_EQ(manager.AudioData.MusicVolume, c.readable ? 0.25f : 1);
        EXPECT_EQ(CountLogged("key_audio_data", engine::LogLevel::Error), c.readable ? 0u : 1u);
        // Removed before the next case, which makes a manager of its own.
        manager.element().Destroy();
        Frames(1);
    }
}

TEST_F(MusicSfx, SwitchingMusicOffSilencesTheMusicAtOnceSavesAndReports) {
    Start();
    AudioSource& music = Music();
    AudioSource& effect = Effect();
    // The music must be heard first, or the missing voice after the switch would prove nothing.
    ASSERT_NE(audio->VoiceOf(music), nullptr);

    actions->SetMusicEnabled(false);
    // No frame runs in between: the switch disables the source within the call, and its voice is
    // gone with it.
    EXPECT_FALSE(music.enabled());
    EXPECT_EQ(audio->VoiceOf(music), nullptr);
    EXPECT_TRUE(effect.enabled());
    EXPECT_FALSE(Stored().MusicEnabled);
    EXPECT_TRUE(Stored().SfxEnabled);
    EXPECT_EQ(Events(), (std::vector<std::string>{"music_off"}));

    // Back on, the music starts again as the scene set it up: looping from the top.
    actions->SetMusicEnabled(true);
    // Looked up afresh, as the voice the music had before the switch no longer exists.
    const engine::AudioVoice* voice = audio->VoiceOf(music);
    ASSERT_NE(voice, nullptr);
    EXPECT_TRUE(voice->loop);
    EXPECT_EQ(Events(), (std::vector<std::string>{"music_off", "music_on"}));
}

TEST_F(MusicSfx, ASoundVolumeSetWhileSoundIsOffWaitsForSoundToComeBack) {
    Start();
    AudioSource& effect = Effect();
    actions->SetSfxEnabled(false);
    actions->SetSfxVolume(0.5f);
    EXPECT_FLOAT_EQ(Stored().SfxVolume, 0.5f);
    EXPECT_FALSE(effect.enabled());
    // A disabled source ignores Play, so the effect cannot get round the switch.
    effect.Play();
    EXPECT_EQ(audio->VoiceOf(effect), nullptr);

    actions->SetSfxEnabled(true);
    EXPECT_TRUE(effect.enabled());
    EXPECT_FLOAT_EQ(effect.volume(), 0.5f);
    effect.Play();
    ASSERT_NE(audio->VoiceOf(effect), nullptr);
    EXPECT_FLOAT_EQ(audio->VoiceOf(effect)->volume, 0.5f);
    // The volume change in between was saved but is not an event.
    EXPECT_EQ(Events(), (std::vector<std::string>{"sound_off", "sound_on"}));
}

TEST_F(MusicSfx, WritingTheSameValueAgainStillSavesAndAnnounces) {
    Start();
    int changed = 0;
    std::vector<bool> music;
    auto a = MusicSfxActionManager::AudioDataChanged.Subscribe([&] { ++changed; });
    auto b = MusicSfxActionManager::MusicEnableChanged.Subscribe([&](bool on) { music.push_back(on); });
    actions->SetMusicEnabled(true);
    EXPECT_TRUE(store.HasKey("key_audio_data"));
    actions->SetMusicEnabled(true);
    actions->SetMusicVolume(1);
    // Two switch writes and one volume write make three. The volume write adds nothing to the
    // switch announcements or to the events below.
    EXPECT_EQ(changed, 3);
    EXPECT_EQ(music, (std::vector<bool>{true, true}));
    EXPECT_EQ(Events(), (std::vector<std::string>{"music_on", "music_on"}));
}

TEST_F(MusicSfx, AMusicSourceMadeWhileMusicIsOffNeverStartsAndStaysOffWhenShownAgain) {
    Start();
    actions->SetMusicEnabled(false);
    engine::Element& scene = rt.CreateElement("Scene");
    engine::Element& music = scenes::AddMusic(rt, scene, "Audio/theme");
    auto* source = music.GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    // Looks at all voices, so the new music is not playing under any source.
    EXPECT_TRUE(audio->Voices().empty());

    actions->SetMusicEnabled(true);
    // The source was made while music was off, yet switching on reaches it.
    ASSERT_NE(audio->VoiceOf(*source), nullptr);

    // Switched off while its screen is hidden, the music stays off when the screen comes back.
    scene.SetActive(false);
    actions->SetMusicEnabled(false);
    scene.SetActive(true);
    Frames(1);
    EXPECT_EQ(audio->VoiceOf(*source), nullptr);
}

TEST_F(MusicSfx, WithoutActiveAudioModulesSourcesPlayAsTheSceneMadeThem) {
    Start();
    actions->SetMusicEnabled(false);
    // Only the data manager's element goes inactive; the action manager stays active, and that is
    // already enough to leave sources alone.
    data->element().SetActive(false);  // as the build template switches the kind off
    AudioSource& music = Music();
    EXPECT_TRUE(music.enabled());
    EXPECT_NE(audio->VoiceOf(music), nullptr);
    // Nor is anything switched while they are away.
    actions->SetMusicEnabled(false);
    EXPECT_TRUE(music.enabled());
}

}  // namespace
