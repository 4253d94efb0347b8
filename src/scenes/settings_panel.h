#pragma once

namespace engine {
class Element;
class Runtime;
}  // namespace engine

namespace scenes {

// Room the settings list leaves at the bottom of its panel for the navigation bar.
inline constexpr float kSettingsPanelBottomMargin = 250;

// Fills a full-screen panel with the settings screen: its title and the scrolling list of
// buttons, with the SettingsScreenManager on the panel itself (so showing the panel replays the
// list's slide-in). Buttons carry tap sounds when the scene has AddSoundEffects.
void BuildSettingsPanel(engine::Runtime& rt, engine::Element& panel);

}  // namespace scenes
