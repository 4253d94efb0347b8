#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene.h"
#include "puzzle/object_manager.h"

namespace Vantor::Puzzle {

// Builds the scene of a level from its scene table and owns its word objects.
class ObjectsManager : public engine::Component {
public:
    static inline ObjectsManager* instance = nullptr;
    static constexpr const char* kDictionaryFile = "Data/dictionary.csv";

    engine::Element* objectsContainer = nullptr;
    engine::Element* charactersContainer = nullptr;
    engine::Element* backgroundContainer = nullptr;
    engine::Template objectParticlesPrefab;

    ObjectManager* selectedObject = nullptr;
    std::vector<std::vector<std::string>> dictionary;

    // Word objects in board order, and the lookup by id.
    const std::vector<ObjectManager*>& objects() const { return objects_; }
    ObjectManager* Find(std::string_view id) const;

    // Builds the scene from a scene table. `source` names it in error lines (the level file).
    // Broken rows are skipped with one error each; the build never loops and never leaves an
    // object half made.
    void CreateObjects(std::string_view levelData, std::string_view source = "level");
    engine::Element& CreateBackground(const std::string& objectId, engine::Vec2 size, engine::Vec3 position,
                                      engine::Vec3 scale);
    engine::Element& CreateCharacter(const std::string& objectId, engine::Vec2 size, engine::Vec3 position,
                                     engine::Vec3 scale);
    // Null when the word has no text in the current language nor in English.
    ObjectManager* CreateObject(const std::string& objectId, const std::string& wordId, engine::Vec2 size,
                                engine::Vec3 position, engine::Vec2 tutPosition, engine::Vec3 scale,
                                const std::string& predecessors, const std::string& helpers,
                                std::string_view source = "level");
    engine::SpritePtr loadSprite(const std::string& path) const;
    // One decoy letter, drawn by the language's letter weights; 0 when the language has none.
    char16_t GetRandomKey(std::string_view countryCode) const;

    void SelectedObject(ObjectManager& obj);
    // Makes `obj` the selected object and sets up its row, keyboard, arrow and hint keys.
    void Select(ObjectManager& obj);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override { selectedSubscription_.Reset(); }
    void OnDestroy() override;

private:
    // Every picture of the board at once, decoded in parallel.
    void PreloadPictures(const std::vector<std::vector<std::string>>& rows) const;
    engine::Element& PictureItem(engine::Element* parent, const std::string& folder, const std::string& objectId,
                                 engine::Vec2 size, engine::Vec3 position, engine::Vec3 scale);

    std::vector<ObjectManager*> objects_;
    engine::Subscription selectedSubscription_;
};

// An item's local position in the scene from its top-left corner in the 1080 x 1080 board.
engine::Vec3 ScenePosition(engine::Vec3 boardPosition, engine::Vec2 pictureSize);

}  // namespace Vantor::Puzzle
