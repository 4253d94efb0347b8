/*
 * Runs one word object through its states and keeps its picture, glow and pulse in step. Init
 * settles the first state once the predecessors are settled, a tap on a Locked object raises
 * ObjectSelected, and VerifyAvailable opens an Unavailable object when its predecessors are all
 * Completed. Code that sets the state field directly must call RefreshSprite afterwards, as the
 * picture follows that field. The typed letters are judged apart from this, in RefreshFillState,
 * which leaves the object state alone.
 */
#include "puzzle/object_manager.h"

#include <algorithm>

#include "platform/input/input.h"
#include "platform/scene2d/camera.h"
#include "platform/scene2d/particle_burst.h"
#include "platform/scene2d/polygon_collider_2d.h"
#include "platform/scene2d/sprite_renderer.h"

namespace Vantor::Puzzle {

using engine::Color;

// Positions outside the word count as not fixed. That test also guards the indexed reads below,
// which need both flag lists to be as long as the word.
bool ObjectManager::IsFixed(int p) const {
    if (!InWord(p)) return false;
    const auto i = static_cast<size_t>(p);
    return predefinedChars[i] || clueChars[i] || word[i] == u' ';
}

void ObjectManager::Init() {
    if (!collider) collider = element().GetComponent<engine::PolygonCollider2D>();
    if (predecessors.empty()) {
        initialized = true;
        state = ObjectState::Locked;
        wordFillState = WordFillState::Filling;
        RefreshSprite();
        return;
    }
    const bool ready = std::all_of(predecessors.begin(), predecessors.end(), [](auto* p) { return p->initialized; });
    // Leaves initialized false, so the caller has to try again later. With A free and B waiting
    // for A, A becomes Locked and B Unavailable, since A is not yet Completed.
    if (!ready) return;
    const bool unlocked = std::all_of(predecessors.begin(), predecessors.end(),
                                      [](auto* p) { return p->state == ObjectState::Completed; });
    state = unlocked ? ObjectState::Locked : ObjectState::Unavailable;
    RefreshSprite();
    initialized = true;
}

void ObjectManager::SetState(ObjectState newState) {
    state = newState;
    RefreshSprite();
    if (state == ObjectState::Unlocked) UnlockParticles();
}

void ObjectManager::StopPulse() {
    if (selectedObjectSeq.IsActive()) selectedObjectSeq.Kill();
    selectedObjectSeq = {};
    if (auto* renderer = element().GetComponent<engine::SpriteRenderer>()) renderer->color = Color::White();
}

void ObjectManager::RefreshSprite() {
    auto* renderer = element().GetComponent<engine::SpriteRenderer>();
    engine::Element* glow = element().child(0);
    if (!renderer) return;
    // The old fade must end before the new look is set, or it would go on changing the renderer's
    // alpha.
    StopPulse();
    renderer->SetEnabled(state != ObjectState::Unavailable);
    switch (state) {
        case ObjectState::Unavailable: break;
        case ObjectState::Locked: renderer->SetSprite(lockedSprite); break;
        case ObjectState::Selected: renderer->SetSprite(selectedSprite); break;
        case ObjectState::Unlocked:
        case ObjectState::Completed: renderer->SetSprite(unlockedSprite); break;
    }
    if (state != ObjectState::Unavailable) renderer->color = Color::White();
    if (glow) glow->SetActive(state == ObjectState::Selected || state == ObjectState::Unlocked);
    if (state == ObjectState::Selected) {
        // Fade to half and back, for ever.
        auto fade = [renderer](float to) {
            return engine::To(
                renderer, [renderer] { return renderer->color.a; }, [renderer](float a) { renderer->color.a = a; }, to,
                1.0f);
        };
        selectedObjectSeq = engine::NewSequence();
        selectedObjectSeq.Append(fade(0.5f)).Append(fade(1.0f)).SetLoops(-1).SetTarget(*renderer);
    }
}

void ObjectManager::UnlockParticles() {
    std::vector<engine::ParticleBurst*> bursts;
    element().GetComponentsInChildren(bursts, true);
    if (bursts.empty()) return;
    engine::ParticleBurst* burst = bursts.front();
    burst->element().SetActive(true);
    // Stopping and going back to time 0 lets a burst that has already run play from its start.
    burst->Stop();
    burst->Simulate(0, true);
    burst->Play();
}

void ObjectManager::RefreshFillState() {
    // Zero marks an empty cell. For the word AB, A alone is Filling, AB is Completed and BA is
    // Error.
    if (std::any_of(filledWord.begin(), filledWord.end(), [](char16_t c) { return c == 0; })) {
        wordFillState = WordFillState::Filling;
    } else {
        wordFillState = filledWord == word ? WordFillState::Completed : WordFillState::Error;
    }
}

void ObjectManager::VerifyAvailable() {
    if (state != ObjectState::Unavailable || predecessors.empty()) return;
    if (std::all_of(predecessors.begin(), predecessors.end(), [](auto* p) { return p->state == ObjectState::Completed; })) {
        state = ObjectState::Locked;
        RefreshSprite();
    }
}

void ObjectManager::Update(float) {
    // A Selected object is not raised again by a second tap, as only Locked passes here.
    if (state != ObjectState::Locked || !tapCamera || !collider) return;
    auto* input = runtime().TryGet<engine::Input>();
    if (!input || !input->PointerPressed()) return;
    const engine::Vec2 world = tapCamera->ScreenToWorldPoint(input->PointerPosition());
    // Only taps inside the scene's viewport count.
    if (!tapCamera->pixelRect().Contains(input->PointerPosition())) return;
    if (collider->OverlapPoint(world)) ObjectSelected.Raise(*this);
}

void ObjectManager::OnDestroy() {
    // The fade's callbacks hold a bare renderer pointer, so the sequence must not outlive the
    // object.
    if (selectedObjectSeq.IsActive()) selectedObjectSeq.Kill();
}

}  // namespace Vantor::Puzzle
