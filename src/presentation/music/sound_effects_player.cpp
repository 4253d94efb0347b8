#include "presentation/music/sound_effects_player.h"

#include "platform/ui/button.h"

namespace Vantor::Audio {

void SoundEffectsPlayer::Play(std::string_view effect) {
    auto it = effects.find(effect);
    if (it == effects.end()) return;
    // A source the sound setting switched off stays silent: Play is ignored on it.
    if (engine::AudioSource* source = it->second.get()) source->Play();
}

void TapSound::Awake() {
    auto* button = element().GetComponent<engine::ui::Button>();
    if (!button) return;
    click_ = button->onClick.Subscribe([this] { SoundEffectsPlayer::PlayEffect(effect); });
}

}  // namespace Vantor::Audio
