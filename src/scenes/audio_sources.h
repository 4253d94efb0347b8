#pragma once
// The scenes' music and sound effects. Every source follows the player's audio settings.
//
//   scenes::AddMusic(rt, root, scenes::kMenuMusic);   // once per scene, anywhere under its root
//   scenes::AddSoundEffects(rt, root);                // once per scene
//   scenes::AddTapSounds(canvas);                     // after the buttons are built
//   OpenPopup(scenes::WithTapSounds(SomePopup()), layer);

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene.h"

namespace scenes {

// Clips under assets/Resources.
inline constexpr const char* kMenuMusic = "Audio/music_menu";
inline constexpr const char* kGameMusic = "Audio/music_game";

// Names of the effects of AddSoundEffects.
inline constexpr const char* kSfxButtonTap = "ButtonTap";
inline constexpr const char* kSfxKeyPress = "KeyPress";
inline constexpr const char* kSfxWrongWord = "WrongWord";
inline constexpr const char* kSfxSolvedWord = "SolvedWord";
inline constexpr const char* kSfxRevealedLetter = "RevealedLetter";
inline constexpr const char* kSfxLevelComplete = "LevelComplete";

// A looping music source ("Music") under `root` that starts with the scene; switched and
// turned down by the music setting.
engine::Element& AddMusic(engine::Runtime& rt, engine::Element& root, const std::string& clip);

// The effect sources ("SoundEffects", one child per effect) under `root`, switched and turned
// down by the sound setting, and the cues that play them: a tap for buttons given a TapSound,
// and, on a word board, a key press, a wrong word, a solved word, a revealed letter and the
// completed level.
engine::Element& AddSoundEffects(engine::Runtime& rt, engine::Element& root);

// Plays the word board's effects: it watches the board's objects and the level's state, as the
// board announces none of these moments itself.
class PuzzleSoundCues : public engine::Component {
  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update(float dt) override;

  private:
    struct Seen {
        const void* object;
        int state, fill, clues;
    };
    // What the board shows now; false when there is no board.
    bool Look(std::vector<Seen>& out, int& levelState) const;

    engine::Subscription key_;
    std::vector<Seen> seen_;
    int levelState_ = -1;
    bool looked_ = false;
};

// Gives every button under `root` built so far (hidden ones too) the tap sound, except the
// letter keys, which have their own. Calling it again adds none twice.
void AddTapSounds(engine::Element& root);

// The same template, with tap sounds on its buttons.
engine::Template WithTapSounds(engine::Template popup);

}  // namespace scenes
