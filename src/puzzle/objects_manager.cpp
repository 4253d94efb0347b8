/*
 * Turns a level's scene table into scene elements and handles the choice of a word object.
 * CreateObjects drops the old word objects, preloads the pictures, builds one item per usable row,
 * and only then links predecessors and settles the first states, because a row may name an object
 * that comes later in the table. The object data, words and decoy counts come from
 * GameDataManager, and the decoy letters from the dictionary read in Awake, so both must be in
 * place before a build. Afterwards a tap reaches SelectedObject through the ObjectSelected event,
 * and Select passes the object on to the word row, keyboard, camera arrow and hint keys.
 */
#include "puzzle/objects_manager.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <set>

#include "framework/params/vantor_streaming_assets_helper.h"
#include "platform/core/log.h"
#include "platform/core/utf.h"
#include "platform/render/render_system.h"
#include "platform/scene2d/polygon_collider_2d.h"
#include "platform/scene2d/sprite_renderer.h"
#include "presentation/csv/csv_serializer.h"
#include "puzzle/game_data_manager.h"
#include "puzzle/game_screen.h"
#include "puzzle/hint_reveal.h"

namespace Vantor::Puzzle {

using engine::Element;
using engine::Vec2;
using engine::Vec3;

namespace {

// Board numbers are written with a point; unreadable ones take the default.
float Number(const std::vector<std::string>& row, size_t cell, float def) {
    if (cell >= row.size()) return def;
    const std::string& s = row[cell];
    float value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole cell must be a number: "12.5" gives 12.5, while "12px", " 3" and an empty cell
    // give the default.
    return error == std::errc() && end == s.data() + s.size() ? value : def;
}

// Keeps empty pieces: "a,,b" gives three parts, and an empty text gives one empty part, so the
// result has at least one element.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        parts.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return parts;
}

std::optional<int> WholeNumber(std::string_view s) {
    int value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Trailing characters refuse the whole text, so "3x" gives nothing instead of 3.
    if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

}  // namespace

// The board measures y downwards from the top and the scene upwards from the bottom, at 100 board
// units to one scene unit. The result is the picture's lower left corner, hence the subtraction of
// its height. A 100 x 80 picture at board (200, 300, 2) lands at x 2, y (1080 - 80 - 300) / 100 =
// 7 and z -2.
Vec3 ScenePosition(Vec3 board, Vec2 size) {
    return {board.x / 100.0f, (1080.0f - size.y - board.y) / 100.0f, -board.z};
}

void ObjectsManager::Awake() {
    // A second manager removes itself and leaves the first one registered; it returns before
    // reading the letter table.
    if (instance && instance != this) {
        element().Destroy();
        return;
    }
    instance = this;
    if (auto text = VantorStreamingAssetsHelper::readStreamingAssetFileData(kDictionaryFile))
        dictionary = CSVSerializer::ParseCSV(*text, ',');
    else
        engine::LogError(std::string("The letter table ") + kDictionaryFile + " could not be read");
}

void ObjectsManager::OnEnable() {
    selectedSubscription_ = ObjectManager::ObjectSelected.Subscribe([this](ObjectManager& obj) { SelectedObject(obj); });
}

void ObjectsManager::OnDestroy() {
    // The check keeps a discarded duplicate from clearing the pointer to the manager still in use.
    if (instance == this) instance = nullptr;
}

// A linear search in board order. CreateObjects admits an id only once, so the first match is the
// only one on a board it built.
ObjectManager* ObjectsManager::Find(std::string_view id) const {
    for (auto* obj : objects_)
        if (obj->id() == id) return obj;
    return nullptr;
}

engine::SpritePtr ObjectsManager::loadSprite(const std::string& path) const {
    auto* render = runtime().TryGet<engine::RenderSystem>();
    return render ? render->LoadSprite(path, {0, 0}, 100) : nullptr;
}

// Uses the same kinds and folders as the build below, so a folder changed there has to be changed
// here too. Without a renderer or object data it does nothing, and the build still loads its
// pictures one by one.
void ObjectsManager::PreloadPictures(const std::vector<std::vector<std::string>>& rows) const {
    auto* render = runtime().TryGet<engine::RenderSystem>();
    auto* data = GameDataManager::instance;
    if (!render || !data) return;
    std::vector<std::string> paths, outlined;
    for (size_t r = 1; r < rows.size(); ++r) {
        if (rows[r].empty()) continue;
        const std::string& id = rows[r][0];
        const auto* objectRow = data->ObjectData(id);
        const std::string kind = objectRow && objectRow->size() > 1 ? (*objectRow)[1] : "";
        if (kind == "background") paths.push_back("Backgrounds/" + id);
        if (kind == "character") paths.push_back("Characters/" + id);
        if (kind != "object") continue;
        for (const char* folder : {"Locked Objects/", "Selected Objects/", "Objects/", "Backlight Objects/"})
            paths.push_back(folder + id);
        outlined.push_back("Locked Objects/" + id);  // its tap area is traced from it
    }
    render->Preload(paths, outlined);
}

void ObjectsManager::CreateObjects(std::string_view levelData, std::string_view source) {
    for (auto* obj : objects_) obj->element().Destroy();
    objects_.clear();
    // It may point to one of the objects just destroyed, so it is cleared together with the list.
    selectedObject = nullptr;
    const auto rows = CSVSerializer::ParseCSV(levelData, ',');
    auto* data = GameDataManager::instance;
    std::set<std::string, std::less<>> ids;
    auto rowError = [&](size_t r, const std::string& what) {
        engine::LogError(std::string(source) + ", row " + std::to_string(r) + ": " + what + "; the row is skipped");
    };

    PreloadPictures(rows);
    // Row 0 holds the headings, so the first item is row 1, and error lines count the same way.
    for (size_t r = 1; r < rows.size(); ++r) {
        const auto& row = rows[r];
        // The cells are id, x, y, z, scale, predecessors and helpers. This check is what allows
        // row[5] and row[6] to be read directly further down.
        if (row.size() < 7) {
            rowError(r, "it has " + std::to_string(row.size()) + " cells, seven are needed");
            continue;
        }
        const std::string& id = row[0];
        const Vec3 position{Number(row, 1, 0), Number(row, 2, 0), Number(row, 3, 0)};
        const float s = Number(row, 4, 1);
        const Vec3 scale{s, s, 1};
        const auto* objectRow = data ? data->ObjectData(id) : nullptr;
        if (!objectRow) {
            rowError(r, "no object \"" + id + "\" in " + GameDataManager::kObjectsFile);
            continue;
        }
        if (ids.count(id)) {
            rowError(r, "the object \"" + id + "\" is already on the board");
            continue;
        }
        const std::string kind = objectRow->size() > 1 ? (*objectRow)[1] : "";
        const std::string wordId = objectRow->size() > 2 ? (*objectRow)[2] : "";
        const Vec2 size{Number(*objectRow, 3, 128), Number(*objectRow, 4, 128)};
        const Vec2 tutorial{Number(*objectRow, 5, 0), Number(*objectRow, 6, 0)};
        if (kind == "background") {
            ids.insert(id);
            CreateBackground(id, size, position, scale);
        } else if (kind == "character") {
            ids.insert(id);
            CreateCharacter(id, size, position, scale);
        } else if (kind == "object") {
            // The id is taken only when the object was really built, so a row left out for want of
            // a word does not block a later row with the same id.
            if (CreateObject(id, wordId, size, position, tutorial, scale, row[5], row[6], source)) ids.insert(id);
        }
    }

    // Predecessors: ids of this board's word objects only.
    for (auto* obj : objects_)
        for (const auto& piece : Split(obj->predecessorsStr, ','))
            if (auto* p = Find(piece); p && p != obj) obj->predecessors.push_back(p);

    // Initial states, predecessors first. A pass that initializes nothing means a cycle.
    while (true) {
        // Init settles an object only after its predecessors, so table order does not matter. If
        // the rows are C, B, A, where C waits for B and B for A, the first pass settles A, the
        // second B and the third C. Each pass that goes on to another has settled at least one
        // object, which bounds the loop.
        bool pending = false, progressed = false;
        for (auto* obj : objects_) {
            if (obj->initialized) continue;
            obj->Init();
            if (obj->initialized) progressed = true;
            else pending = true;
        }
        if (!pending) break;
        if (!progressed) {
            std::string names;
            for (auto* obj : objects_) {
                if (obj->initialized) continue;
                names += (names.empty() ? "" : ", ") + obj->id();
                // Without predecessors Init takes its first branch and makes the object Locked, so
                // it can be tapped. This covers the objects in the circle and also those that
                // merely wait for one of them.
                obj->predecessors.clear();
                obj->Init();
            }
            engine::LogError(std::string(source) + ": the objects " + names +
                             " wait for each other in a circle; they start available");
            break;
        }
    }
}

Element& ObjectsManager::PictureItem(Element* parent, const std::string& folder, const std::string& objectId,
                                     Vec2 size, Vec3 position, Vec3 scale) {
    // Without a container the item hangs directly under this manager's element.
    Element& item = parent ? parent->AddChild(objectId) : element().AddChild(objectId);
    item.transform().localPosition = ScenePosition(position, size);
    item.transform().localScale = scale;
    item.SetLayer(kGameObjectLayer);
    item.AddComponent<engine::SpriteRenderer>(loadSprite(folder + objectId));
    return item;
}

Element& ObjectsManager::CreateBackground(const std::string& objectId, Vec2 size, Vec3 position, Vec3 scale) {
    return PictureItem(backgroundContainer, "Backgrounds/", objectId, size, position, scale);
}

Element& ObjectsManager::CreateCharacter(const std::string& objectId, Vec2 size, Vec3 position, Vec3 scale) {
    return PictureItem(charactersContainer, "Characters/", objectId, size, position, scale);
}

ObjectManager* ObjectsManager::CreateObject(const std::string& objectId, const std::string& wordId, Vec2 size,
                                            Vec3 position, Vec2 tutPosition, Vec3 scale, const std::string& predecessors,
                                            const std::string& helpers, std::string_view source) {
    auto* data = GameDataManager::instance;
    const std::string code = OrvelloLanguageManager::GetCountryCode();
    std::optional<std::string> text = data ? data->Word(wordId, code) : std::nullopt;
    // The words are looked up before any element is created, so giving up leaves nothing behind in
    // the scene. An empty text counts as missing, both in the current language and in the
    // fallback.
    if (!text || text->empty()) {
        text = data ? data->Word(wordId, OrvelloLanguageManager::DEFAULT_COUNTRY_CODE) : std::nullopt;
        if (text && !text->empty())
            engine::LogWarning("The word \"" + wordId + "\" has no " + code + " text; the English word is used");
    }
    if (!text || text->empty()) {
        engine::LogError(std::string(source) + ": the object \"" + objectId + "\" has no word \"" + wordId +
                         "\"; it is left out");
        return nullptr;
    }
    // A text was found, so data cannot be null from here on.
    const int decoys = data->ExtraLetters(wordId);

    Element& item = (objectsContainer ? *objectsContainer : element()).AddChild(objectId);
    item.transform().localPosition = ScenePosition(position, size);
    item.transform().localScale = scale;
    item.SetLayer(kGameObjectLayer);

    // The glow is the first child, the burst the second: the state pictures rely on it.
    Element& glow = item.AddChild("Backlight", false);
    glow.SetLayer(kGameObjectLayer);
    // Just behind its object: it lights the picture from the back.
    glow.transform().localPosition = {0, 0, 0.1f};
    glow.AddComponent<engine::SpriteRenderer>(loadSprite("Backlight Objects/" + objectId));
    if (objectParticlesPrefab.build) {
        Element& burst = runtime().Instantiate(objectParticlesPrefab, item);
        // The item's origin is the picture's lower left corner, so half the size puts the burst in
        // the middle: 128 x 128 gives (0.64, 0.64).
        burst.transform().localPosition = {size.x * 0.5f / 100.0f, size.y * 0.5f / 100.0f, 0};
        burst.transform().localScale = {1, 1, 1};
        burst.SetLayer(kGameObjectLayer);
    }

    auto& obj = item.AddComponent<ObjectManager>();
    obj.lockedSprite = loadSprite("Locked Objects/" + objectId);
    obj.selectedSprite = loadSprite("Selected Objects/" + objectId);
    obj.unlockedSprite = loadSprite("Objects/" + objectId);
    obj.predecessorsStr = predecessors;
    obj.tutorialPosition = tutPosition;

    obj.word = engine::ToUpperLatin(engine::Utf8ToUtf16(*text));
    const size_t n = obj.word.size();
    // The letter lists all get the word's length, since they are read by the same position. Spaces
    // are filled in at once; left at 0 they would keep the word in Filling for ever.
    obj.filledWord.assign(n, 0);
    for (size_t i = 0; i < n; ++i)
        if (obj.word[i] == u' ') obj.filledWord[i] = u' ';
    // -1 stands for a position with no key assigned.
    obj.keyboardKeyIndexes.assign(n, -1);
    obj.predefinedChars.assign(n, false);
    obj.clueChars.assign(n, false);

    // Keyboard: the word's letters and the decoys, shuffled by a stable sort on a random bit.
    std::u16string letters;
    // A repeated letter gets a key for each occurrence, so BOOK brings four keys before the
    // decoys; spaces bring none.
    for (char16_t c : obj.word)
        if (c != u' ') letters.push_back(c);
    for (int i = 0; i < decoys; ++i) letters.push_back(GetRandomKey(code));
    std::u16string first, second;
    // Letters that draw 1 move to the front, and both groups keep their order. C, A, T, S with the
    // draws 0, 1, 1, 0 become A, T, C, S. The place in this string is the key index used below.
    for (char16_t c : letters) (runtime().random().Range(0, 2) == 1 ? first : second).push_back(c);
    obj.keyboardLayout = first + second;

    if (!helpers.empty()) {
        // Groups are separated by "_", and each holds a language code followed by positions
        // counted from 1. With "en,1,3_de,2" and the code en, HOUSE gets H and U filled in, at
        // indexes 0 and 2. Groups for other languages are passed over, and so are positions that
        // are not numbers or lie outside the word.
        for (const auto& group : Split(helpers, '_')) {
            const auto parts = Split(group, ',');
            if (parts.size() < 2 || !SameCode(parts[0], code)) continue;
            for (size_t k = 1; k < parts.size(); ++k) {
                const auto position1 = WholeNumber(parts[k]);
                if (!position1 || *position1 < 1 || static_cast<size_t>(*position1) > n) continue;
                const size_t p = static_cast<size_t>(*position1 - 1);
                obj.predefinedChars[p] = true;
                obj.filledWord[p] = obj.word[p];
                // Must come after the shuffle, because it stores the letter's place in the final
                // layout. A space has no key and keeps -1.
                const size_t key = obj.keyboardLayout.find(obj.word[p]);
                obj.keyboardKeyIndexes[p] = key == std::u16string::npos ? -1 : static_cast<int>(key);
            }
        }
    }
    // The cursor starts at the first position that is not predefined: with positions 1 and 2 given
    // it starts at index 2. If the whole word is given, it ends at the word's length, which InWord
    // refuses.
    obj.filledWordIndex = 0;
    while (obj.InWord(obj.filledWordIndex) && obj.predefinedChars[static_cast<size_t>(obj.filledWordIndex)])
        ++obj.filledWordIndex;

    auto& renderer = item.AddComponent<engine::SpriteRenderer>(obj.lockedSprite);
    renderer.SetEnabled(false);  // nothing shows until the initial state is known
    auto& collider = item.AddComponent<engine::PolygonCollider2D>();
    if (obj.lockedSprite) collider.CreateFromSprite(*obj.lockedSprite);
    obj.collider = &collider;
    // Listed last, once its parts are set. Its predecessors are not linked yet and its state is
    // not settled; CreateObjects does both after the last row.
    objects_.push_back(&obj);
    return &obj;
}

char16_t ObjectsManager::GetRandomKey(std::string_view countryCode) const {
    return DrawDecoyLetter(dictionary, countryCode, runtime().random());
}

void ObjectsManager::SelectedObject(ObjectManager& obj) {
    auto* game = GameStateManager::instance;
    if (!game || game->state != GameState::Playing) return;
    // Going back to Locked also ends the pulse and hides the glow of the object chosen before, so
    // one object at most stays Selected.
    for (auto* other : objects_)
        if (other != &obj && other->state == ObjectState::Selected) other->SetState(ObjectState::Locked);
    if (obj.state == ObjectState::Locked) Select(obj);
}

// Does not release an object selected earlier; SelectedObject does that first, and a direct caller
// has to see to it. The state and selectedObject are set before the other managers are called, and
// a manager that does not exist is passed over.
void ObjectsManager::Select(ObjectManager& obj) {
    obj.SetState(ObjectState::Selected);
    selectedObject = &obj;
    if (auto* words = WordManager::instance) words->InitWord(obj);
    if (auto* keyboard = KeyboardManager::instance) keyboard->InitKeyboard(obj);
    if (auto* camera = SceneCameraManager::instance) camera->ActivateArrow(obj);
    if (auto* game = GameStateManager::instance) game->RebuildHintKeys(obj);
}

}  // namespace Vantor::Puzzle
