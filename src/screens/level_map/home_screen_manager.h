#pragma once

#include "platform/core/component.h"
#include "platform/tween/tween.h"
#include "screens/level_map/level_screen_manager.h"

namespace Vantor::LevelMap {

// On the home panel: coming back to the map from another tab re-centres the road on the
// current level.
class HomeScreenManager : public engine::Component {
  public:
    engine::Ref<LevelScreenManager> levelScreenManager;
    int counter = 0;  // how many times the home panel was enabled

  protected:
    void OnEnable() override;
};

// Keeps its element at a fixed world position while its panel scrolls.
class LevelButtonBackgroundManager : public engine::Component {
  public:
    engine::Vec3 worldPos;

  protected:
    void Update(float) override { element().SetWorldPosition(worldPos); }
    void FixedUpdate(float) override { element().SetWorldPosition(worldPos); }
};

// The current level's highlight: every 3 s its glow (the first child's image) lights up while
// the button swells a little.
class LevelButtonAnimation : public engine::Component {
  public:
    engine::Sequence seq;

  protected:
    void Start() override;
    void OnDestroy() override { seq.Kill(); }
};

}  // namespace Vantor::LevelMap
