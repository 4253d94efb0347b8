// The scenes' sound effects: which moments of a word board play which effect, and the tap
// sounds of buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/sound_files.h"
#include "platform/audio/audio.h"
#include "platform/ui/build.h"
#include "presentation/music/sound_effects_player.h"
#include "puzzle/keyboard_manager.h"
#include "puzzle/puzzle_fixture.h"
#include "scenes/audio_sources.h"

namespace {

using namespace puzzle_test;

// Runs the sound effects on an audio system that opens no device, over a board of two words, "cat"
// and "pear". A test changes the board or taps keys, steps a frame, then asks Started which voices
// have just begun, so a cue is checked right after its cause.
class SoundCues : public PuzzleTest {
  protected:
    void SetUp() override {
        for (const char* clip :
             {"sfx_tap", "sfx_key", "sfx_wrong", "sfx_solved", "sfx_reveal", "sfx_level_complete"})
            sound_files::Write(folders.Resources() / "Audio" / (std::string(clip) + ".wav"),
                               sound_files::Wave(0.5));
        audio = &rt.AddSubsystem<engine::AudioSystem>(folders.Resources(),
                                                      engine::AudioOptions{.openDevice = false});
        Build(R"("cat","0","0","0","1","",""
"pear","0","0","0","1","",""
)");
        effects = &scenes::AddSoundEffects(rt, rt.CreateElement("Scene"));
        Frames(1);  // the cues take the board as it is
    }

    // The effects that started in the last frame.
    std::vector<std::string> Started() {
        // The names follow the order of the children, not the order in which the sounds began, so
        // an expected list of two names has to keep that order. A source gives its name at most
        // once, however many taps it answered in the frame.
        std::vector<std::string> names;
        for (const auto& child : effects->children()) {
            auto* source = child->GetComponent<engine::AudioSource>();
            const engine::AudioVoice* voice = source ? audio->VoiceOf(*source) : nullptr;
            // Step runs frames of 0.01 s, so a voice begun in the last frame is still under 0.02,
            // while one left over from before a Step(30) has played about 0.3 and is left out.
            if (voice && voice->played < 0.02) names.push_back(child->name());
        }
        return names;
    }
    // A key of the on-screen keyboard pressed, as its button announces it.
    void Tap(char16_t letter, ObjectManager& o) {
        // A letter can sit on several keys. Those already in keyboardKeyIndexes are passed over,
        // so a repeated letter can take another key; with none left the test fails and no press is
        // raised.
        for (int k = 0; k < int(o.keyboardLayout.size()); ++k) {
            if (o.keyboardLayout[size_t(k)] != letter) continue;
            if (std::find(o.keyboardKeyIndexes.begin(), o.keyboardKeyIndexes.end(), k) !=
                o.keyboardKeyIndexes.end())
                continue;
            KeyboardKeyManager::KeyPressedAction.Raise(letter, k);
            return;
        }
        ADD_FAILURE() << "no free key";
    }
    void Step(int frames = 1) { rt.RunFrames(frames, 0.01f); }

    engine::AudioSystem* audio = nullptr;
    engine::Element* effects = nullptr;
};

using Heard = std::vector<std::string>;

TEST_F(SoundCues, KeysAWrongWordAndASolvedWordEachHaveTheirSound) {
    ObjectManager& cat = Spell("cat");
    Step();
    Tap(u'A', cat);
    Step();
    EXPECT_EQ(Started(), Heard{"KeyPress"});
    Tap(u'C', cat);
    Tap(u'T', cat);  // ACT: full and wrong
    Step();
    EXPECT_EQ(Started(), (Heard{"KeyPress", "WrongWord"}));
    // If the cue followed the error state instead of the change into it, a voice begun in the last
    // of these 30 frames would still be listed.
    Step(30);
    EXPECT_EQ(Started(), Heard{});  // one error, one sound

    ObjectManager& pear = Spell("pear");
    Step();
    // Four taps within one frame leave a single KeyPress in the list, beside the solved word.
    for (char16_t c : std::u16string(u"PEAR")) Tap(c, pear);
    Step();
    EXPECT_EQ(Started(), (Heard{"KeyPress", "SolvedWord"}));
}

TEST_F(SoundCues, AHintPlaysTheRevealAndTheLastWordTheLevelComplete) {
    // With pear done beforehand, cat is the last open word and solving it ends the level.
    Obj("pear").SetState(ObjectState::Completed);
    ObjectManager& cat = Spell("cat");
    Step();
    game->AddHint();
    Step();
    EXPECT_EQ(Started(), Heard{"RevealedLetter"});
    Step(210);  // the hint's animation
    // The letter given by the hint is fixed, so keys are tapped just for the places still open.
    for (int p = 0; p < cat.length(); ++p)
        if (!cat.IsFixed(p)) Tap(cat.word[size_t(p)], cat);
    Step();
    const Heard solving = Started();
    // Looked up instead of comparing the whole list, because the taps made in the same frame can
    // be heard too.
    EXPECT_NE(std::find(solving.begin(), solving.end(), "SolvedWord"), solving.end());
    // The solved word's animation, then the level is complete.
    for (int i = 0; i < 300 && game->state != GameState::Completed_Anim; ++i) Step();
    // The wait is capped at 300 frames, 3 s in steps of 0.01, so a level that does not complete
    // fails here instead of looping on.
    ASSERT_EQ(game->state, GameState::Completed_Anim);
    Step();
    EXPECT_EQ(Started(), Heard{"LevelComplete"});
}

TEST_F(SoundCues, ABoardSeenForTheFirstTimeMakesNoSound) {
    // A level restored half solved: its states are there from the cues' first look.
    effects->Destroy();
    Step();
    // Both states have to be set while no cues exist; once the cues have looked at the board, the
    // same changes would be heard.
    Obj("pear").SetState(ObjectState::Unlocked);
    Obj("cat").wordFillState = WordFillState::Error;
    // Started reads through this pointer, and the element it held since SetUp has been destroyed.
    effects = &scenes::AddSoundEffects(rt, rt.CreateElement("Scene2"));
    Step(2);
    EXPECT_EQ(Started(), Heard{});
}

TEST_F(SoundCues, TapSoundsGoOnEveryButtonOnceButNotOnLetterKeys) {
    engine::Element& canvas = engine::ui::BuildCanvas(rt, "Canvas");
    auto& play = engine::ui::Build(canvas, "Play").Image().Button().Get<engine::ui::Button>();
    engine::Element& hidden = engine::ui::Build(canvas, "Hidden").Active(false).Image().Button().element();
    engine::Element& key = engine::ui::Build(canvas, "Key").Image().Button().element();
    key.AddComponent<KeyboardKeyManager>();
    scenes::AddTapSounds(canvas);
    // The second call has to find the sounds added by the first and leave them single.
    scenes::AddTapSounds(canvas);
    EXPECT_EQ(play.element().GetComponents<Vantor::Audio::TapSound>().size(), 1u);
    EXPECT_EQ(hidden.GetComponents<Vantor::Audio::TapSound>().size(), 1u);
    EXPECT_EQ(key.GetComponent<Vantor::Audio::TapSound>(), nullptr);
    Step();
    play.Click();
    Step();
    EXPECT_EQ(Started(), Heard{"ButtonTap"});
}

}  // namespace

namespace {

// The clips the scenes name are in the game's resource folder and are sounds of a fitting length.
TEST(GameSounds, EveryClipTheScenesNameIsThere) {
    engine::Runtime rt(engine::RuntimeOptions{.echoLog = false});
    auto& audio =
        rt.AddSubsystem<engine::AudioSystem>(std::filesystem::path(VANTOR_SOURCE_DIR) / "assets/Resources",
                                             engine::AudioOptions{.openDevice = false});
    engine::Element& scene = rt.CreateElement("Scene");
    for (const char* music : {scenes::kMenuMusic, scenes::kGameMusic}) {
        SCOPED_TRACE(music);
        const auto length = audio.ClipLength(music);
        ASSERT_TRUE(length);
        EXPECT_GT(*length, 20);  // long enough not to tire as a loop
    }
    engine::Element& effects = scenes::AddSoundEffects(rt, scene);
    // Six is the number of effects the tests above name, from KeyPress to ButtonTap; a new effect
    // has to raise it.
    ASSERT_EQ(effects.childCount(), 6u);
    for (const auto& child : effects.children()) {
        SCOPED_TRACE(child->name());
        const auto length = audio.ClipLength(child->GetComponent<engine::AudioSource>()->clip());
        ASSERT_TRUE(length);
        EXPECT_LT(*length, 3);
    }
}

}  // namespace
