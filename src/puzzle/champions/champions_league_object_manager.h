#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene.h"
#include "platform/render/sprite.h"
#include "puzzle/object_manager.h"

namespace engine {
class Camera;
}

namespace Vantor::Puzzle {

// Builds the word object of the current champions word, on its coloured background.
class ChampionsLeagueObjectManager : public engine::Component {
  public:
    static inline ChampionsLeagueObjectManager* instance = nullptr;
    static constexpr const char* kDictionaryFile = "Data/dictionary.csv";
    // Where the 1020 x 1020 picture sits on the 1080 x 1080 board: an even margin all round.
    static constexpr engine::Vec3 kObjectPosition{0.3f, 0.3f, 0};

    engine::Element* objectsContainer = nullptr;
    engine::Template objectParticlesPrefab;
    engine::Camera* gameCamera = nullptr;
    ObjectManager* selectedObject = nullptr;
    std::vector<std::vector<std::string>> dictionary;

    // The word object of ChampionsLeagueDataManager::GetWord(); null when there is no word.
    ObjectManager* NewObject();
    engine::SpritePtr loadSprite(const std::string& path) const;
    // One decoy letter, drawn by the language's letter weights; 0 when the language has none.
    char16_t GetRandomKey(std::string_view countryCode) const;

  protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Vantor::Puzzle
