/*
 * Declares the letter slot and the row that paints the slots from a word object. A slot only holds
 * its parts and raises a shared event when it is pressed; the drawing is done by the row's
 * manager, which reaches the slots through its list.
 */
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/render/sprite.h"
#include "platform/ui/canvas.h"
#include "puzzle/object_manager.h"

namespace engine {
class ParticleBurst;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace Vantor::Puzzle {

// One letter slot of the word row.
class WordLetterManager : public engine::Component, public engine::ui::PointerHandler {
public:
    // Raised when the pointer goes down on the slot.
    static inline engine::Event<WordLetterManager&> OnLetterSelected;

    // WordManager finds a slot by its place in its own list and does not read this number.
    int letterIndex = 0;
    engine::ui::Text* character = nullptr;
    engine::ui::Image* bgImage = nullptr;
    engine::ui::Image* shineImage = nullptr;  // the cursor marker
    engine::SpritePtr okBgSprite, errorBgSprite, predefinedBgSprite, clueBgSprite, selectedLetterSprite,
        wordCompletedSprite;
    engine::ParticleBurst* clueParticles = nullptr;
    engine::ParticleBurst* levelCompleteParticles = nullptr;

    bool WantsPress() const override { return true; }
    void OnPointerDown(const engine::ui::PointerEvent&) override { OnLetterSelected.Raise(*this); }
};

// Draws the slot row of the selected object.
class WordManager : public engine::Component {
public:
    // Set in Awake and cleared in OnDestroy, so callers must be ready for null.
    static inline WordManager* instance = nullptr;
    static constexpr float kRowWidth = 1080;

    engine::Element* container = nullptr;
    // The order is that of the word's positions, and the size limits how many are shown. Entries
    // are used without a null check, while the parts inside a slot may be null.
    std::vector<WordLetterManager*> letters;
    // Set by InitWord and cleared by the next Update.
    bool refreshContainerScale = false;
    // For letters that are neither predefined nor hints; those use filledColor.
    engine::Color fillingColor{1, 1, 1, 222.0f / 255.0f};
    engine::Color filledColor = engine::Color::White();

    void InitWord(const ObjectManager& obj);
    void RefreshIdleState(const ObjectManager& obj);
    void RefreshSingleLetter(const ObjectManager& obj, int letterIndex);
    void HintObtained(const ObjectManager& obj, int hintIndex);
    void WrongWord(float animTime);
    void CompletedWord(float animTime);

protected:
    void Awake() override;
    void Update(float dt) override;
    void OnDestroy() override;

private:
    void ShowParticles(engine::ParticleBurst* particles);
    void HideParticles(engine::ParticleBurst* particles);
};

}  // namespace Vantor::Puzzle
