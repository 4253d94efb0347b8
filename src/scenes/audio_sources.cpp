/*
 * Builds the audio sources of a scene and decides when the word board's effects play. The builders
 * hang each source on its own child element and enter the effect sources by name in a
 * SoundEffectsPlayer. PuzzleSoundCues then plays them by those names: key presses come from an
 * event, the rest from comparing the board with what it showed a frame earlier. Button taps are
 * added separately, once the buttons exist.
 */
#include "scenes/audio_sources.h"

#include <algorithm>
#include <utility>

#include "platform/audio/audio.h"
#include "platform/ui/button.h"
#include "presentation/music/audio_object_attachment.h"
#include "presentation/music/sound_effects_player.h"
#include "puzzle/game_state_manager.h"
#include "puzzle/keyboard_manager.h"
#include "puzzle/objects_manager.h"

namespace scenes {

namespace {

using Vantor::Audio::SoundEffectsPlayer;

// The name serves both as the child element's name and as the key under which the player finds the
// source.
struct Effect {
    const char* name;
    const char* clip;
    float volume;
};

// Quieter for the sounds heard most often.
constexpr Effect kEffects[] = {
    {kSfxButtonTap, "Audio/sfx_tap", 0.8f},      {kSfxKeyPress, "Audio/sfx_key", 0.7f},
    {kSfxWrongWord, "Audio/sfx_wrong", 1},       {kSfxSolvedWord, "Audio/sfx_solved", 1},
    {kSfxRevealedLetter, "Audio/sfx_reveal", 1}, {kSfxLevelComplete, "Audio/sfx_level_complete", 1},
};

// A source with its attachment on a hidden element: the attachment switches the source before
// it can make a sound, so a player who turned the sound off never hears a blip.
template <class Attachment>
engine::AudioSource& AddSource(engine::Element& parent, std::string name,
                               engine::AudioSourceSettings settings) {
    // The child is added inactive and switched on only when both components are in place.
    engine::Element& e = parent.AddChild(std::move(name), false);
    auto& source = e.AddComponent<engine::AudioSource>(std::move(settings));
    e.AddComponent<Attachment>();
    e.SetActive(true);
    return source;
}

}  // namespace

engine::Element& AddMusic(engine::Runtime&, engine::Element& root, const std::string& clip) {
    auto& source = AddSource<Vantor::Audio::MusicObjectAttachment>(
        root, "Music", {.clip = clip, .music = true, .loop = true, .playOnAwake = true});
    return source.element();
}

engine::Element& AddSoundEffects(engine::Runtime&, engine::Element& root) {
    engine::Element& effects = root.AddChild("SoundEffects");
    auto& player = effects.AddComponent<SoundEffectsPlayer>();
    for (const Effect& effect : kEffects) {
        auto& source = AddSource<Vantor::Audio::SfxObjectAttachment>(
            effects, effect.name, {.clip = effect.clip, .playOnAwake = false, .volume = effect.volume});
        // The key must be the same name that is passed to PlayEffect.
        player.effects[effect.name] = engine::Ref<engine::AudioSource>(&source);
    }
    effects.AddComponent<PuzzleSoundCues>();
    return effects;
}

void AddTapSounds(engine::Element& root) {
    std::vector<engine::ui::Button*> buttons;
    root.GetComponentsInChildren(buttons, true);
    for (auto* button : buttons) {
        engine::Element& e = button->element();
        // The first check makes repeated calls harmless. Letter keys are left out because their
        // sound comes from KeyPressedAction, and they would otherwise sound twice.
        if (e.GetComponent<Vantor::Audio::TapSound>() || e.GetComponent<Vantor::Puzzle::KeyboardKeyManager>())
            continue;
        e.AddComponent<Vantor::Audio::TapSound>();
    }
}

// Wraps the template's own build function, which may be empty, and adds the sounds after it has
// run, since the buttons do not exist before. Buttons that the popup creates later are not
// covered.
engine::Template WithTapSounds(engine::Template popup) {
    auto build = std::move(popup.build);
    popup.build = [build = std::move(build)](engine::Element& root) {
        if (build) build(root);
        AddTapSounds(root);
    };
    return popup;
}

// ---- PuzzleSoundCues ----

void PuzzleSoundCues::OnEnable() {
    // Forgets the earlier look, so changes made while this was disabled make no sound.
    looked_ = false;
    key_ = Vantor::Puzzle::KeyboardKeyManager::KeyPressedAction.Subscribe(
        [](char16_t, int) { SoundEffectsPlayer::PlayEffect(kSfxKeyPress); });
}

void PuzzleSoundCues::OnDisable() {
    key_.Reset();
}

// The level state is filled in even when there is no board, and is -1 without a GameStateManager.
// The object pointers serve only to tell boards apart and are not followed later.
bool PuzzleSoundCues::Look(std::vector<Seen>& out, int& levelState) const {
    using namespace Vantor::Puzzle;
    out.clear();
    levelState = GameStateManager::instance ? static_cast<int>(GameStateManager::instance->state) : -1;
    const ObjectsManager* board = ObjectsManager::instance;
    if (!board) return false;
    for (const ObjectManager* o : board->objects()) {
        // A count is enough to notice a new hint, as Update only asks whether the number has
        // grown.
        const int clues = static_cast<int>(std::count(o->clueChars.begin(), o->clueChars.end(), true));
        out.push_back({o, static_cast<int>(o->state), static_cast<int>(o->wordFillState), clues});
    }
    return true;
}

// Sounds belong to changes, not to states: a word that stays wrong for many frames is heard once.
// Each effect plays at most once in a frame, however many objects changed.
void PuzzleSoundCues::Update(float) {
    using Vantor::Puzzle::GameState;
    using Vantor::Puzzle::ObjectState;
    using Vantor::Puzzle::WordFillState;
    std::vector<Seen> now;
    int levelState = -1;
    const bool board = Look(now, levelState);
    // A new board (or the first look) is taken as it is: a restored level makes no sound.
    const bool sameBoard = looked_ && board && now.size() == seen_.size() &&
                           std::equal(now.begin(), now.end(), seen_.begin(),
                                      [](const Seen& a, const Seen& b) { return a.object == b.object; });
    if (sameBoard) {
        bool wrong = false, solved = false, revealed = false;
        for (size_t i = 0; i < now.size(); ++i) {
            const Seen &was = seen_[i], &is = now[i];
            // Only the step into Unlocked counts as solved. An object that goes straight to
            // Completed, or comes back from it, is silent.
            solved = solved ||
                     (is.state == int(ObjectState::Unlocked) && was.state != int(ObjectState::Unlocked) &&
                      was.state != int(ObjectState::Completed));
            wrong = wrong || (is.fill == int(WordFillState::Error) && was.fill != int(WordFillState::Error));
            // Going from 2 hints to 3 plays the effect; going from 3 to 2 does not.
            revealed = revealed || is.clues > was.clues;
        }
        if (revealed) SoundEffectsPlayer::PlayEffect(kSfxRevealedLetter);
        if (wrong) SoundEffectsPlayer::PlayEffect(kSfxWrongWord);
        if (solved) SoundEffectsPlayer::PlayEffect(kSfxSolvedWord);
        if (levelState == int(GameState::Completed_Anim) && levelState_ != int(GameState::Completed_Anim))
            SoundEffectsPlayer::PlayEffect(kSfxLevelComplete);
    }
    // Stored after the comparison, also when the board was new. A frame without a board clears
    // looked_, so the next board is taken in silently.
    seen_ = std::move(now);
    levelState_ = levelState;
    looked_ = board;
}

}  // namespace scenes
