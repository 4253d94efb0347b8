#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/audio/audio.h"
#include "platform/core/component.h"

namespace Vantor::Audio {

// The sound effect sources of a scene, by name, so that buttons and cues built anywhere in the
// scene (popups included) play them without knowing where they are. The newest one is the
// shared instance: the scene being opened takes over from the one being closed.
class SoundEffectsPlayer : public engine::Component {
  public:
    static inline SoundEffectsPlayer* instance = nullptr;

    std::map<std::string, engine::Ref<engine::AudioSource>, std::less<>> effects;

    // Plays the effect from its start; nothing for an unknown name or a source switched off.
    void Play(std::string_view effect);
    // Through the shared instance; nothing without one.
    static void PlayEffect(std::string_view effect) {
        if (instance) instance->Play(effect);
    }

  protected:
    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};

// Plays an effect (the button tap by default) when the button on its element is clicked. It
// listens for its whole life, so a click that hides its own button still sounds.
class TapSound : public engine::Component {
  public:
    static constexpr const char* kButtonTap = "ButtonTap";
    std::string effect = kButtonTap;

  protected:
    void Awake() override;
    void OnDestroy() override { click_.Reset(); }

  private:
    engine::Subscription click_;
};

}  // namespace Vantor::Audio
