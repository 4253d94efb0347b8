/*
 * Paints the word of an object into a row of letter slots and plays the row's animations. InitWord
 * redraws the whole row through RefreshIdleState, shrinks it to fit, and leaves a flag for the
 * next Update to set the texts once more. The remaining methods change slots that are already
 * shown: one letter, a hint, a wrong word or a completed one. The object is passed in and not
 * kept, so the row shows a change only after one of these calls.
 */
#include "puzzle/word_manager.h"

#include "platform/core/utf.h"
#include "platform/scene2d/particle_burst.h"
#include "platform/tween/element_tweens.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/text.h"

namespace Vantor::Puzzle {

using engine::Element;

// A second instance destroys itself. The colours are set here again, so values given to them
// before Awake are lost.
void WordManager::Awake() {
    if (instance && instance != this) {
        element().Destroy();
        return;
    }
    instance = this;
    fillingColor = engine::Color{1, 1, 1, 222.0f / 255.0f};
    filledColor = engine::Color::White();
}

void WordManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Hides every holder, the slot's parent, and then shows one for each position of the word, so
// nothing of a longer former word stays. Positions beyond the last slot are not drawn.
void WordManager::RefreshIdleState(const ObjectManager& obj) {
    for (auto* slot : letters)
        if (Element* holder = slot->element().parent()) holder->SetActive(false);
    for (int p = 0; p < obj.length() && p < int(letters.size()); ++p) {
        WordLetterManager& slot = *letters[size_t(p)];
        if (Element* holder = slot.element().parent()) holder->SetActive(true);
        const auto at = size_t(p);
        // The holder of a space stays active, so it keeps its place in the row without a
        // background. CompletedWord later knows the slot by its " " text.
        if (obj.word[at] == u' ') {
            if (slot.bgImage) slot.bgImage->SetEnabled(false);
            if (slot.shineImage) slot.shineImage->element().SetActive(false);
            if (slot.character) slot.character->SetText(" ");
            continue;
        }
        // Switched on again because the slot may have stood for a space in the word before.
        if (slot.bgImage) slot.bgImage->SetEnabled(true);
        if (slot.character) slot.character->SetText(obj.filledWord[at] ? engine::Utf16ToUtf8(obj.filledWord[at]) : "");
        if (slot.shineImage) {
            const bool cursor = p == obj.filledWordIndex;
            slot.shineImage->element().SetActive(cursor);
            if (cursor) slot.shineImage->SetSprite(slot.selectedLetterSprite);
        }
        const bool predefined = obj.predefinedChars[at], clue = obj.clueChars[at];
        // A predefined letter takes precedence over a hint at the same position.
        if (slot.bgImage)
            slot.bgImage->SetSprite(predefined ? slot.predefinedBgSprite : clue ? slot.clueBgSprite : slot.okBgSprite);
        if (slot.character) slot.character->color = predefined || clue ? filledColor : fillingColor;
    }
}

// The row is laid out at full size first, and scaled only once its preferred width is known.
void WordManager::InitWord(const ObjectManager& obj) {
    RefreshIdleState(obj);
    if (!container) return;
    container->transform().localScale = {1, 1, 1};
    engine::ui::RebuildLayout(*container);
    float width = 0;
    if (auto* group = container->GetComponent<engine::ui::LayoutGroup>()) width = group->Preferred(0);
    // Rows are shrunk but not enlarged: a width of 1350 gives 1080 / 1350 = 0.8, and 900 stays at
    // 1.
    const float scale = width > kRowWidth ? kRowWidth / width : 1.0f;
    container->transform().localScale = {scale, scale, 1};
    for (int p = 0; p < obj.length() && p < int(letters.size()); ++p) {
        auto* text = letters[size_t(p)]->character;
        if (!text) continue;
        const std::string shown = text->text();
        // The text ends up enabled with the string it had, even if it was switched off before.
        text->SetEnabled(false);
        text->SetText(shown);
        text->SetEnabled(true);
    }
    refreshContainerScale = true;
}

void WordManager::Update(float) {
    if (!refreshContainerScale) return;
    // Texts laid out at the new scale are drawn afresh.
    for (auto* slot : letters)
        if (slot->character) slot->character->SetText(slot->character->text());
    refreshContainerScale = false;
}

// Changes only the text; the colour, the background and the cursor marker need RefreshIdleState.
// An index outside the word or the row is ignored.
void WordManager::RefreshSingleLetter(const ObjectManager& obj, int letterIndex) {
    if (!obj.InWord(letterIndex) || letterIndex >= int(letters.size())) return;
    const char16_t c = obj.filledWord[size_t(letterIndex)];
    if (auto* text = letters[size_t(letterIndex)]->character) text->SetText(c ? engine::Utf16ToUtf8(c) : "");
}

// The element is activated first, and the burst is stopped and set back to time 0, so one that is
// still running starts over.
void WordManager::ShowParticles(engine::ParticleBurst* particles) {
    if (!particles) return;
    particles->element().SetActive(true);
    particles->Stop();
    particles->Simulate(0, true);
    particles->Play();
}

void WordManager::HideParticles(engine::ParticleBurst* particles) {
    if (!particles) return;
    particles->Stop();
    particles->element().SetActive(false);
}

// The shake takes three quarters of the time given, 1.5 of 2 seconds. The error background is not
// taken back here; it stays until the slot is painted again.
void WordManager::WrongWord(float animTime) {
    for (auto* slot : letters) {
        if (!slot->element().activeInHierarchy()) continue;
        if (slot->bgImage) slot->bgImage->SetSprite(slot->errorBgSprite);
        if (slot->character)
            engine::DoShakeAnchorPos(slot->character->element(), animTime * 0.75f, {10, 10},
                                     {.vibrato = 50, .randomness = 90, .snapping = false, .fadeOut = true});
    }
}

void WordManager::CompletedWord(float animTime) {
    for (auto* slot : letters) {
        if (!slot->element().activeInHierarchy()) continue;
        // A slot without a text component counts as a letter. Spaces get no sprite, but their
        // particles still play.
        const bool letter = !slot->character || slot->character->text() != " ";
        if (letter && slot->shineImage) {
            slot->shineImage->element().SetActive(true);
            slot->shineImage->SetSprite(slot->wordCompletedSprite);
        }
        if (slot->character) slot->character->color = filledColor;
        if (slot->bgImage && letter) slot->bgImage->SetSprite(slot->predefinedBgSprite);
        ShowParticles(slot->levelCompleteParticles);
        // The end of this movement also serves as the timer that puts the particles away after
        // animTime.
        engine::DoAnchorPos(slot->element(), {1, 1}, animTime).OnComplete([this, slot] {
            HideParticles(slot->levelCompleteParticles);
        });
    }
}

// The letter comes from the word itself, not from what has been filled in, and is copied into the
// callback. It appears after the wait and the jump, at 0.3 + 0.3 + 0.3 = 0.9 seconds, and the
// particles are hidden one second later.
void WordManager::HintObtained(const ObjectManager& obj, int hintIndex) {
    if (!obj.InWord(hintIndex) || hintIndex >= int(letters.size())) return;
    WordLetterManager* slot = letters[size_t(hintIndex)];
    const std::string letter = engine::Utf16ToUtf8(obj.word[size_t(hintIndex)]);
    Element& e = slot->element();
    auto jump = engine::NewSequence();
    jump.AppendInterval(0.3f)
        .Append(engine::DoAnchorPosY(e, 30, 0.3f))
        .Append(engine::DoAnchorPosY(e, 0, 0.3f))
        .AppendCallback([this, slot, letter] {
            if (slot->character) {
                slot->character->SetText(letter);
                slot->character->color = filledColor;
            }
            if (slot->bgImage) slot->bgImage->SetSprite(slot->clueBgSprite);
            ShowParticles(slot->clueParticles);
        })
        .Append(engine::DoAnchorPos(e, {0, 0}, 1.0f))
        .AppendCallback([this, slot] { HideParticles(slot->clueParticles); })
        .SetTarget(e);
}

}  // namespace Vantor::Puzzle
