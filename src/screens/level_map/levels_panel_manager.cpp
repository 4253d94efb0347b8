/*
 * Labels one road panel's buttons with consecutive levels and hides those past maxLevels. Init is
 * run again when the panel is reused for another stretch of road, so it also switches back on what
 * an earlier run may have hidden. The last button left active then decides the panel's height and
 * where the champions entry stands. Awake fetches the font styles that Init hands to each button,
 * so it has to run before Init.
 */
#include "screens/level_map/levels_panel_manager.h"

#include <algorithm>

#include "presentation/fonts/font_styles_param_file.h"
#include "screens/level_map/road_layout.h"

namespace Vantor::LevelMap {

using engine::Element;

void LevelsPanelManager::Awake() {
    const auto& styles = Fonts::FontStylesParamFile::Instance();
    unlockedFontStyle = styles.LastStyle("screen.titlescreen.levelbutton.unlocked");
    currentFontStyle = styles.LastStyle("screen.titlescreen.levelbutton.current");
}

void LevelsPanelManager::Init(int32_t currLevel, int32_t startingLevel, int32_t maxLevels,
                              const LevelsScreenParamFile& paramFile) {
    startingLevel_ = startingLevel;
    Element* lastActive = nullptr;
    for (size_t i = 0; i < buttons.size(); ++i) {
        LevelButtonManager* button = buttons[i].get();
        if (!button) continue;
        const int32_t level = startingLevel + static_cast<int32_t>(i);
        button->element().SetActive(true);
        button->Init(level, currLevel, maxLevels, paramFile, unlockedFontStyle, currentFontStyle);
        if (level == 1 && button->prevLineImage)
            button->prevLineImage->element().SetActive(false);
        else if (button->prevLineImage)
            button->prevLineImage->element().SetActive(true);
        // Comes after the level 1 case, so hiding wins for a button past the end.
        if (level > maxLevels) {
            if (button->prevLineImage) button->prevLineImage->element().SetActive(false);
            if (button->nextLineImage) button->nextLineImage->element().SetActive(false);
            button->element().SetActive(false);
        } else {
            lastActive = &button->element();
        }
    }
    // The road ends 500 units above its last button; a recycled panel gets its full height back.
    auto& rect = element().rect();
    // With startingLevel 41, ten buttons and maxLevels 45, 50 > 45 cuts the panel off 500 units
    // above the button of level 45.
    const bool beyondEnd = startingLevel + static_cast<int32_t>(buttons.size()) - 1 > maxLevels;
    rect.sizeDelta.y = beyondEnd && lastActive ? lastActive->rect().anchoredPosition.y + 500 : kPanelHeight;

    if (startGround) startGround->SetActive(startingLevel == 1);
    if (ground && !groundSprites.empty()) {
        // Level 31 gives 30 / 10 = 3, which picks sprite 1 of two. The max keeps a negative
        // quotient from becoming a huge index.
        const auto tens = static_cast<size_t>(std::max(0, (startingLevel - 1) / kButtonsPerPanel));
        ground->SetSprite(groundSprites[tens % groundSprites.size()]);
    }
    if (championsEntry) {
        const bool holdsEnd = startingLevel <= maxLevels && maxLevels < startingLevel + kButtonsPerPanel;
        const bool show = holdsEnd && currLevel > maxLevels && lastActive;
        championsEntry->SetActive(show);
        if (show) {
            // Beside the last button, towards the middle, where the map's upper limit keeps it in view.
            const engine::Vec2 at = lastActive->rect().anchoredPosition;
            championsEntry->rect().anchoredPosition = {at.x > 0 ? at.x - 330 : at.x + 330, at.y + 80};
        }
    }
}

}  // namespace Vantor::LevelMap
