#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "screens/level_map/levels_screen_param_file.h"

namespace Vantor::Fonts {
struct FontStyle;
}

namespace Vantor::LevelMap {

// One level button of the road: its face by the level's state, its number, stars or crown, and
// the road segments below and above it.
class LevelButtonManager : public engine::Component {
  public:
    engine::Ref<engine::Element> currentLevelImage, unlockedLevelImage, lockedLevelImage;
    // The road from halfway to the next button down to this one (next), and from halfway to the
    // previous one up to this one (prev).
    engine::Ref<engine::ui::Image> nextLineImage, prevLineImage;
    engine::Ref<engine::ui::Text> levelNumberText;
    // Child 0 of each is the filled star.
    engine::Ref<engine::Element> star1Bg, star2Bg, star3Bg;
    engine::Ref<engine::Element> crown;
    engine::Ref<engine::ui::Button> button;
    int32_t levelNumber = 0;

    // Draws the button for `levelNumber` with the player at `currLevelNumber`. The font styles may
    // be null (the label keeps its template's look).
    void Init(int32_t levelNumber, int32_t currLevelNumber, int32_t maxLevelsNumber,
              const LevelsScreenParamFile& paramFile, const Fonts::FontStyle* unlockedFontStyle,
              const Fonts::FontStyle* currentFontStyle);

    // The level start popup, or the no-more-lives popup when lives are used and none is left.
    void LevelButtonPressed();

    // The star slots shown for a level that offers this many stars.
    struct StarSlot {
        int slot;  // 0, 1 or 2: star1Bg, star2Bg, star3Bg
        engine::Vec2 position;
        int starIndex;  // the star whose obtained flag fills it
    };
    static std::vector<StarSlot> StarSlots(int32_t starsOffered);

  private:
    void PutLabelOn(engine::Element& face);
    engine::Element* StarBg(int slot) const;
};

// Applies a font style's size, weight and colour to a label.
void ApplyFontStyle(engine::ui::Text& label, const Fonts::FontStyle* style);

}  // namespace Vantor::LevelMap
