#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"
#include "screens/level_map/level_button_manager.h"

namespace Vantor::LevelMap {

// One of the two road panels: ten level buttons, bottom to top, re-labelled as the road scrolls.
class LevelsPanelManager : public engine::Component {
  public:
    std::vector<engine::Ref<LevelButtonManager>> buttons;
    const Fonts::FontStyle* unlockedFontStyle = nullptr;
    const Fonts::FontStyle* currentFontStyle = nullptr;
    // The way on to the champions mode at the end of the road, shown once every level is done.
    engine::Ref<engine::Element> championsEntry;
    // The ground below level 1, where the road sets out; shown by the panel that starts there.
    engine::Ref<engine::Element> startGround;
    // The panel's ground, and the pictures each ten levels take in turn.
    engine::Ref<engine::ui::Image> ground;
    std::vector<engine::SpritePtr> groundSprites;

    // Labels the buttons with the levels startingLevel to startingLevel + 9.
    void Init(int32_t currLevel, int32_t startingLevel, int32_t maxLevels,
              const LevelsScreenParamFile& paramFile);

    int32_t startingLevel() const { return startingLevel_; }

  protected:
    void Awake() override;

  private:
    int32_t startingLevel_ = 0;
};

}  // namespace Vantor::LevelMap
