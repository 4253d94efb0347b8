#pragma once

#include <string>

namespace engine {
class Element;
class Runtime;
}  // namespace engine

namespace Vantor::LevelMap {
class LevelsPanelManager;
}

namespace scenes {

// "MenuScreen": the level map with its tabs, the shop, events, more and settings panels and the
// navigation bar.
void RegisterMenuScreen(engine::Runtime& runtime);

// One road panel of the map under `scroll`: its ground, ten level buttons with their faces and
// road, and the champions entry.
Vantor::LevelMap::LevelsPanelManager& BuildRoadPanel(engine::Runtime& rt, engine::Element& scroll,
                                                     const std::string& name);

}  // namespace scenes
