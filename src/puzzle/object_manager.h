#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/sprite.h"
#include "platform/tween/tween.h"

namespace engine {
class Camera;
class SpriteRenderer;
class PolygonCollider2D;
}  // namespace engine

namespace Vantor::Puzzle {

enum class ObjectState : int32_t { Unavailable = 0, Locked = 1, Selected = 2, Unlocked = 3, Completed = 4 };
enum class WordFillState : int32_t { Filling = 0, Completed = 1, Error = 2 };

// The scene layer of everything the scene camera shows.
inline constexpr int kGameObjectLayer = 8;

// One word object of a scene: its pictures per state, its word, its keyboard and the letters
// typed, predefined and revealed so far.
class ObjectManager : public engine::Component {
public:
    // Raised by a tap on a Locked object.
    static inline engine::Event<ObjectManager&> ObjectSelected;
    // Set by the game screen: the camera the scene is seen through, for tap tests.
    static inline engine::Camera* tapCamera = nullptr;

    engine::SpritePtr lockedSprite, selectedSprite, unlockedSprite;
    ObjectState state = ObjectState::Unavailable;
    WordFillState wordFillState = WordFillState::Filling;
    std::vector<ObjectManager*> predecessors;
    engine::Vec2 tutorialPosition;
    std::string predecessorsStr;
    std::u16string word;            // upper case, spaces kept
    std::u16string keyboardLayout;  // one letter per key, in key order
    int filledWordIndex = 0;        // the cursor
    std::u16string filledWord;      // 0 = empty
    std::vector<int> keyboardKeyIndexes;
    std::vector<bool> predefinedChars, clueChars;
    bool initialized = false;
    engine::PolygonCollider2D* collider = nullptr;
    engine::Sequence selectedObjectSeq;

    const std::string& id() const { return element().name(); }
    int length() const { return static_cast<int>(word.size()); }
    bool InWord(int p) const { return p >= 0 && p < length(); }
    // Predefined, revealed or a space: the player can neither type into it nor clear it.
    bool IsFixed(int p) const;

    void Init();
    void SetState(ObjectState newState);
    void RefreshSprite();
    void UnlockParticles();
    void RefreshFillState();
    void VerifyAvailable();

protected:
    void Update(float dt) override;
    void OnDestroy() override;

private:
    void StopPulse();
};

}  // namespace Vantor::Puzzle
