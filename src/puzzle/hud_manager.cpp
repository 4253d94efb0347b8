/*
 * Runs one layout of the game screen: its title and debug button, the tutorial hand and the
 * level-complete animation. SetTutorialHand and HideTutorialHand are a pair: the first locks the
 * hint buttons and every key but one, the second releases them. Both work on the key list of the
 * shared KeyboardManager, so the keyboard must be built first. LevelCompleteEvent slides the
 * interface away and starts the routine that brings in the congratulations.
 */
#include "puzzle/hud_manager.h"

#include "framework/params/vantor_streaming_assets_helper.h"
#include "levels/level_actions_manager.h"
#include "platform/scene2d/particle_burst.h"
#include "platform/tween/element_tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"
#include "presentation/language/language_action_manager.h"
#include "puzzle/game_state_manager.h"
#include "puzzle/keyboard_manager.h"

namespace Vantor::Puzzle {

using engine::Element;
namespace ui = engine::ui;

// An unreadable file counts as not being a development build. The text is compared as it comes, so
// a different case or a trailing newline gives false.
bool IsDevelopmentBuild() {
    const auto text = VantorStreamingAssetsHelper::readStreamingAssetFileData(HUDManager::kEnvironmentFile);
    return text && *text == "development";
}

void CoinClueLabelManager::Start() {
    if (auto* text = element().GetComponent<ui::Text>()) text->SetText(std::to_string(GameStateManager::hint_price));
}

void HandTutorialManager::BeginMove() {
    // The sequence loops without end, so an older one must go first or both would drive the same
    // position. The bob starts from the current height, so the hand has to be placed before this
    // call: from y = -70 it moves to -45 and back, one second each way.
    if (seq.IsActive()) seq.Kill();
    Element& e = element();
    const float y = e.rect().anchoredPosition.y;
    seq = engine::NewSequence();
    seq.Append(engine::DoAnchorPosY(e, y + 25, 1)).Append(engine::DoAnchorPosY(e, y, 1)).SetLoops(-1).SetTarget(e);
}

void HandTutorialManager::OnDestroy() {
    if (seq.IsActive()) seq.Kill();
}

void HUDManager::Awake() {
    auto* levels = Level::LevelActionsManager::instance;
    const int level = levels ? levels->getSelectedLevel() : 1;
    if (title) {
        auto* language = Language::LanguageActionManager::instance;
        const auto text = language ? language->getTextFormat("game_screen", "gamescreen.title", {std::to_string(level)})
                                   : std::nullopt;
        // Without a language manager or a translation the title falls back to English, such as
        // "Level 12".
        title->SetText(text.value_or("Level " + std::to_string(level)));
    }
    if (debugButton) {
        const bool development = IsDevelopmentBuild();
        debugButton->element().SetActive(development);
        if (development)
            debugButton->AddListener([this] {
                // A build that does not contain the debug scene ignores the click.
                if (runtime().HasScene(kDebugScene)) runtime().LoadScene(kDebugScene);
            });
    }
}

bool HUDManager::SetTutorialHand(const ObjectManager& obj) {
    auto* keyboardManager = KeyboardManager::instance;
    if (!keyboardManager || !obj.InWord(obj.filledWordIndex)) return false;
    // The search comes before any change, so a false result leaves buttons, keys and images as
    // they were. Used keys have alpha 0 and are passed over; of several visible matches the first
    // wins.
    const char16_t wanted = obj.word[size_t(obj.filledWordIndex)];
    Element* chosen = nullptr;
    for (auto* key : keyboardManager->keys) {
        auto* manager = key->GetComponent<KeyboardKeyManager>();
        auto* image = manager ? manager->image() : nullptr;
        if (!chosen && manager && manager->key == wanted && image && image->color.a >= 1) chosen = key;
    }
    if (!chosen) return false;
    if (coinCluesButton) coinCluesButton->SetInteractable(false);
    if (videoCluesButton) videoCluesButton->SetInteractable(false);
    // KeyboardManager::RefreshKeyboard enables unused keys again, so this lock lasts only if it is
    // applied after that call.
    for (auto* key : keyboardManager->keys)
        if (auto* manager = key->GetComponent<KeyboardKeyManager>())
            if (auto* b = manager->button()) b->SetInteractable(key == chosen);

    // Hand and shine are anchored at their parents' bottom-left corners.
    auto* canvas = ui::CanvasSystem::Find(element());
    const auto keyPlace = canvas ? canvas->PlacementOf(*chosen) : std::nullopt;
    auto placeAt = [&](ui::Image* image, engine::Vec2 offset) -> Element* {
        if (!image || !keyPlace || !image->element().parent()) return nullptr;
        const auto parentPlace = canvas->PlacementOf(*image->element().parent());
        if (!parentPlace) return nullptr;
        Element& e = image->element();
        // With the key's centre at (300, 200) on the canvas and the parent's corner at (100, 50),
        // the shine goes to (200, 150) and the hand, 70 lower, to (200, 80).
        e.rect().anchoredPosition = keyPlace->Center() - parentPlace->toCanvas.Apply(parentPlace->rect.min()) + offset;
        e.SetActive(true);
        return &e;
    };
    placeAt(tutorialShineImage, {0, 0});
    if (Element* hand = placeAt(tutorialHandImage, {0, -kHandDrop}))
        if (auto* bob = hand->GetComponent<HandTutorialManager>()) bob->BeginMove();
    // Also true when no image could be placed: the keys are locked by now, and HideTutorialHand is
    // needed to release them.
    return true;
}

// Which keys the word already uses is not considered here; RefreshKeyboard decides that. The
// hand's bobbing is not stopped either; the next BeginMove replaces it.
void HUDManager::HideTutorialHand() {
    if (coinCluesButton) coinCluesButton->SetInteractable(true);
    if (videoCluesButton) videoCluesButton->SetInteractable(true);
    if (tutorialHandImage) tutorialHandImage->element().SetActive(false);
    if (tutorialShineImage) tutorialShineImage->element().SetActive(false);
    if (auto* keyboardManager = KeyboardManager::instance)
        for (auto* key : keyboardManager->keys)
            if (auto* manager = key->GetComponent<KeyboardKeyManager>())
                if (auto* b = manager->button()) b->SetInteractable(true);
}

void HUDManager::LevelCompleteEvent() {
    // Targets are relative to where each element stands now, so a second call during the
    // two-second slide would push them further.
    auto moveBy = [](Element* e, float dy) {
        if (e) engine::DoAnchorPosY(*e, e->rect().anchoredPosition.y + dy, 2);
    };
    moveBy(topHud, 1920);
    moveBy(keyboard, -1920);
    moveBy(lettersContainer, -1920);
    StartRoutine(ContinueLevelCompleteEvent());
}

engine::Routine HUDManager::ContinueLevelCompleteEvent() {
    // The congratulations start halfway through the slide. The texts are fully visible at 1.25
    // seconds, and the lines finish filling at 2 seconds, together with the slide.
    co_await engine::WaitSeconds(1);
    for (ui::Text* text : {congratulationsText, tapText}) {
        if (!text) continue;
        text->element().SetActive(true);
        // Cleared first so that the fade starts from invisible, whatever alpha the layout gave the
        // text.
        text->color.a = 0;
        ui::DoFade(*text, 1, 0.25f);
    }
    for (ui::Image* line : {winLineImage, winLineImage2}) {
        if (!line) continue;
        line->element().SetActive(true);
        ui::DoFillAmount(*line, 1, 1);
    }
    if (levelCompleteParticles) {
        levelCompleteParticles->element().SetActive(true);
        levelCompleteParticles->Play();
    }
}

}  // namespace Vantor::Puzzle
