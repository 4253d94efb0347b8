/*
 * Draws one button of the road and answers its press. Init is written for reuse: it first switches
 * off or resets what depends on a level's state, then turns on what suits a current, completed or
 * locked level, so the order of its steps matters. Star totals and flags come from
 * LevelActionsManager, and where levels have no stars a completed one gets the crown instead. A
 * press goes on to LevelScreenManager, which opens one of two popups depending on the player's
 * lives.
 */
#include "screens/level_map/level_button_manager.h"

#include <string>

#include "economy/lives/lives_action_manager.h"
#include "levels/level_actions_manager.h"
#include "presentation/fonts/font_styles_param_file.h"
#include "screens/level_map/level_screen_manager.h"

namespace Vantor::LevelMap {

using engine::Element;
namespace ui = engine::ui;

// A null style leaves the label as it is. The weight is read from the font's name and set both
// ways, so a bold label turns regular under a style whose name lacks "Bold"; the match is
// case-sensitive.
void ApplyFontStyle(ui::Text& label, const Fonts::FontStyle* style) {
    if (!style) return;
    label.SetFontSize(style->size);
    label.SetBold(style->font.find("Bold") != std::string::npos);
    label.color = style->color;
}

// The slot picks the element and starIndex picks the flag, and the two differ with two stars: the
// outer slots 0 and 2 are used, so star3Bg shows star 1. A single star takes the middle slot with
// star 0. Other counts give no stars.
std::vector<LevelButtonManager::StarSlot> LevelButtonManager::StarSlots(int32_t starsOffered) {
    switch (starsOffered) {
        case 3:
            return {{0, {-70, -110}, 0}, {1, {0, -134}, 1}, {2, {70, -110}, 2}};
        case 2:
            return {{0, {-40, -110}, 0}, {2, {40, -110}, 1}};
        case 1:
            return {{1, {0, -110}, 0}};
        default:
            return {};
    }
}

// The order of this array ties slot numbers to the star elements; a slot outside 0 to 2 gives
// null.
Element* LevelButtonManager::StarBg(int slot) const {
    const engine::Ref<Element>* slots[] = {&star1Bg, &star2Bg, &star3Bg};
    return slot >= 0 && slot < 3 ? slots[slot]->get() : nullptr;
}

// One label serves both the current and the unlocked face, so it moves under whichever is shown.
void LevelButtonManager::PutLabelOn(Element& face) {
    Element& label = levelNumberText->element();
    if (label.parent() != &face) label.SetParent(face);
    label.SetActive(true);
}

void LevelButtonManager::Init(int32_t level, int32_t currLevelNumber, int32_t maxLevelsNumber,
                              const LevelsScreenParamFile& paramFile,
                              const Fonts::FontStyle* unlockedFontStyle,
                              const Fonts::FontStyle* currentFontStyle) {
    levelNumber = level;
    element().SetName("LevelButton " + std::to_string(level));
    auto* levels = Level::LevelActionsManager::instance;
    const bool hasStars = levels && levels->hasStars();
    const bool completed = level < currLevelNumber;
    const bool current = level == currLevelNumber;
    // With the player at level 7, button 6 gets this colour on both its road segments, button 7 on
    // the segment below it, and button 8 on neither.
    const engine::Color roadDone = paramFile.CompletedRoadColor();

    // 1. Everything off; the crown too, since a recycled button may have shown one.
    for (auto* face : {currentLevelImage.get(), unlockedLevelImage.get(), lockedLevelImage.get()})
        if (face) face->SetActive(false);
    for (int slot = 0; slot < 3; ++slot)
        if (Element* bg = StarBg(slot)) bg->SetActive(false);
    if (crown) crown->SetActive(false);
    if (nextLineImage) {
        nextLineImage->element().SetActive(false);
        nextLineImage->color = engine::Color::White();
    }
    // The road into this button is done once the level below it is.
    if (prevLineImage)
        prevLineImage->color = level > 1 && level <= currLevelNumber ? roadDone : engine::Color::White();
    if (levelNumberText) {
        levelNumberText->element().SetActive(false);
        // The unlocked style goes on first; step 5 puts the current level's style over it.
        ApplyFontStyle(*levelNumberText, unlockedFontStyle);
    }
    // Locked buttons take no presses: the press itself does not look at the level's state.
    if (button) {
        button->SetInteractable(level <= currLevelNumber);
        // These tests must match the choice of face in step 2, or the button would act on a hidden
        // image.
        if (current && currentLevelImage)
            button->targetGraphic = currentLevelImage->GetComponent<ui::Graphic>();
        else if (completed && unlockedLevelImage)
            button->targetGraphic = unlockedLevelImage->GetComponent<ui::Graphic>();
        else
            button->targetGraphic = nullptr;
    }

    // 2. The face.
    if (current && currentLevelImage) {
        currentLevelImage->SetActive(true);
        if (levelNumberText) PutLabelOn(*currentLevelImage);
    } else if (completed && unlockedLevelImage) {
        unlockedLevelImage->SetActive(true);
        if (levelNumberText) PutLabelOn(*unlockedLevelImage);
        if (!hasStars && crown) crown->SetActive(true);
    }
    // 3. The road on to the next level.
    if (level < maxLevelsNumber && nextLineImage) nextLineImage->element().SetActive(true);
    // 4. Locked: the padlock face alone.
    if (level > currLevelNumber) {
        if (lockedLevelImage) lockedLevelImage->SetActive(true);
        if (levelNumberText) levelNumberText->element().SetActive(false);
        return;
    }
    // 5. Reached levels: road colour, number, stars.
    if (completed && nextLineImage) nextLineImage->color = roadDone;
    if (levelNumberText) {
        levelNumberText->SetText(std::to_string(level));
        if (current) ApplyFontStyle(*levelNumberText, currentFontStyle);
    }
    if (!hasStars || !levels) return;
    for (const StarSlot& s : StarSlots(levels->getTotalStars(level))) {
        Element* bg = StarBg(s.slot);
        if (!bg) continue;
        bg->SetActive(true);
        // Set again at every draw, since a slot moves with the number of stars offered: slot 0
        // sits at x -70 for three and -40 for two.
        bg->rect().anchoredPosition = s.position;
        if (Element* filled = bg->child(0)) filled->SetActive(levels->IsStarObtained(level, s.starIndex));
    }
}

void LevelButtonManager::LevelButtonPressed() {
    auto* screen = LevelScreenManager::instance;
    if (!screen) return;
    // Lives hold the player back only when they are in use, not unlimited and below one; without a
    // lives manager the level opens.
    auto* lives = Lives::LivesActionManager::instance;
    if (!lives || !lives->UseLives() || lives->GetLives() >= 1 || lives->HasUnlimitedLives())
        screen->ShowLevelStartPopup(levelNumber);
    else
        screen->ShowNoMoreLivesPopup();
}

}  // namespace Vantor::LevelMap
