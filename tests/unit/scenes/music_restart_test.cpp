// The music setting in the whole game: switched off on the settings screen the music stops in
// the same frame, and the next run of the game starts silent.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/audio/audio.h"
#include "platform/host/game_host.h"
#include "platform/ui/button.h"
#include "scenes/scenes.h"
#include "unit/files/temp_folder.h"

namespace {

// The clip of the music playing, if any.
std::optional<std::string> Music(engine::Runtime& rt) {
    for (const engine::AudioVoice& voice : rt.Get<engine::AudioSystem>().Voices())
        if (voice.music && !voice.paused) return voice.clip;
    return std::nullopt;
}

// Starts the game on the data folder and opens the settings screen once the modules are up.
std::unique_ptr<engine::GameHost> OpenSettings(const std::filesystem::path& data, bool fresh) {
    auto host = std::make_unique<engine::GameHost>(engine::HostOptions{.headless = true,
                                                                       .dataDir = data,
                                                                       .freshData = fresh,
                                                                       .seed = 1,
                                                                       .echoLog = false,
                                                                       .nullRenderer = true,
                                                                       .openAudioDevice = false});
    engine::Runtime& rt = host->runtime();
    scenes::RegisterAll(rt);
    rt.LoadScene(scenes::kFirstScene);
    EXPECT_TRUE(rt.RunUntil([&rt] { return rt.activeScene().name() == "LoadedScreen"; }, 60 * 30));
    rt.LoadScene("SettingsPreview");
    rt.RunFrames(30);
    return host;
}

void Click(engine::Runtime& rt, const char* name) {
    engine::Element* e = rt.Find(name);
    ASSERT_NE(e, nullptr) << name;
    e->GetComponent<engine::ui::Button>()->Click();
}

TEST(MusicSetting, SilencesTheMusicAtOnceAndSurvivesARestart) {
    engine::test::TempFolder data;
    {
        auto host = OpenSettings(data.Path(), true);
        engine::Runtime& rt = host->runtime();
        ASSERT_EQ(Music(rt), "Audio/music_menu");
        Click(rt, "MusicButton");
        EXPECT_EQ(Music(rt), std::nullopt);  // before the next frame
        rt.RunFrames(60);
        EXPECT_EQ(Music(rt), std::nullopt);
    }
    auto host = OpenSettings(data.Path(), false);
    engine::Runtime& rt = host->runtime();
    rt.RunFrames(60);
    EXPECT_EQ(Music(rt), std::nullopt);
    Click(rt, "MusicButton");
    EXPECT_EQ(Music(rt), "Audio/music_menu");
}

}  // namespace
