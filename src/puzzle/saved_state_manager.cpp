/*
 * Turns a level's word objects into one text and back, and keeps that text in the settings store
 * under a key for each level. A level start leads to InitLevel, which restores the stored text if
 * there is one and then repairs the board so that its states and its selection agree. Progress,
 * loss of focus and disabling lead to Save, which does nothing until InitLevel has run. Serialize
 * and Restore share one format and match records to objects by their order, so a change to one
 * needs the same change in the other.
 */
#include "puzzle/saved_state_manager.h"

#include <charconv>
#include <stdexcept>

#include "platform/core/log.h"
#include "platform/core/utf.h"
#include "platform/storage/settings_store.h"
#include "puzzle/game_screen.h"

namespace Vantor::Puzzle {

namespace {

// Empty pieces are kept, so a piece's index is its position: "C,,T," split at the comma gives "C",
// "", "T" and a last "". An empty text gives one empty piece, which means the result has at least
// one entry.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return parts;
}

// The whole string must be one number that fits an int: "-1" passes, while "", "12x", " 3" and an
// overflowing number throw. The parameter what only names the value in the message.
int Integer(const std::string& s, const char* what) {
    int value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || error != std::errc() || end != s.data() + s.size())
        throw std::runtime_error(std::string(what) + " \"" + s + "\" is not a number");
    return value;
}

// Valid positions run from 0 to one below the word's length: for a word of five characters 4
// passes and 5 throws.
void CheckPosition(size_t p, const ObjectManager& obj, const char* what) {
    if (p >= obj.word.size())
        throw std::runtime_error(std::string(what) + " of \"" + engine::Utf16ToUtf8(obj.word) + "\" has too many positions");
}

}  // namespace

// The text starts with the selected object's index in the list, so Restore needs the objects in
// the same order. Each record ends in ";" and has seven fields split by "|": word, cursor, state,
// letters, hint flags, keyboard and key indexes.
std::string SavedStateManager::Serialize(const std::vector<ObjectManager*>& objects, const ObjectManager* selected) {
    int selectedPosition = -1;
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i] == selected) selectedPosition = int(i);
    std::string text = std::to_string(selectedPosition) + ";";
    for (const ObjectManager* obj : objects) {
        std::string letters, flags, keys;
        for (size_t p = 0; p < obj->word.size(); ++p) {
            // An empty position still writes its comma, which keeps the later letters in place:
            // CAT with only the A filled gives ",A,,".
            if (obj->filledWord[p]) letters += engine::Utf16ToUtf8(obj->filledWord[p]);
            letters += ",";
            flags += obj->clueChars[p] ? "1" : "0";
            keys += std::to_string(obj->keyboardKeyIndexes[p]) + ",";
        }
        text += engine::Utf16ToUtf8(obj->word) + "|" + std::to_string(obj->filledWordIndex) + "|" +
                std::to_string(static_cast<int>(obj->state)) + "|" + letters + "|" + flags + "|" +
                engine::Utf16ToUtf8(obj->keyboardLayout) + "|" + keys + ";";
    }
    return text;
}

// Each record is read into local values first and applied only when every check has passed, so a
// broken record leaves its own object unchanged, though not those before it.
ObjectManager* SavedStateManager::Restore(const std::string& text, const std::vector<ObjectManager*>& objects) {
    const auto pieces = Split(text, ';');
    const int selectedPosition = Integer(pieces[0], "The selected object");
    ObjectManager* selected = nullptr;
    for (size_t i = 0; i < objects.size(); ++i) {
        ObjectManager& obj = *objects[i];
        // A board with more objects than the save (the text ends in ";"): the rest start fresh.
        if (i + 1 >= pieces.size() || pieces[i + 1].empty()) {
            obj.RefreshSprite();
            continue;
        }
        const auto fields = Split(pieces[i + 1], '|');
        if (fields.size() < 7) throw std::runtime_error("record " + std::to_string(i + 1) + " has too few fields");
        // A record for another word is passed over without an error. The object then cannot become
        // the returned selection, even if the header names its position.
        if (engine::Utf8ToUtf16(fields[0]) != obj.word) {
            obj.RefreshSprite();
            continue;
        }
        const int cursor = Integer(fields[1], "The cursor");
        const int state = Integer(fields[2], "The state");
        // Checked here because the cast further down would take any number.
        if (state < 0 || state > static_cast<int>(ObjectState::Completed))
            throw std::runtime_error("the state " + fields[2] + " is unknown");
        const std::u16string layout = engine::Utf8ToUtf16(fields[5]);

        const auto letters = Split(fields[3], ',');
        std::u16string filled(obj.word.size(), 0);
        for (size_t p = 0; p < obj.word.size(); ++p)
            if (obj.word[p] == u' ') filled[p] = u' ';
        // The empty check must come before CheckPosition: "C,A,T," splits into four pieces, and
        // the empty fourth one, at position 3, would be refused for a word of three.
        for (size_t p = 0; p < letters.size(); ++p) {
            if (letters[p].empty()) continue;
            const std::u16string letter = engine::Utf8ToUtf16(letters[p]);
            // One letter means one UTF-16 unit, so a character that needs a surrogate pair is
            // refused.
            if (letter.size() != 1) throw std::runtime_error("the letter \"" + letters[p] + "\" is not one letter");
            CheckPosition(p, obj, "The letters");
            filled[p] = letter[0];
        }
        // Starts from the object's own hints, so a record can add hints but not take one away.
        std::vector<bool> clues = obj.clueChars;
        for (size_t p = 0; p < fields[4].size(); ++p) {
            if (fields[4][p] != '1') continue;
            CheckPosition(p, obj, "The hints");
            clues[p] = true;
        }
        std::vector<int> keys = obj.keyboardKeyIndexes;
        const auto keyPieces = Split(fields[6], ',');
        for (size_t p = 0; p < keyPieces.size(); ++p) {
            if (keyPieces[p].empty()) continue;
            CheckPosition(p, obj, "The keys");
            const int key = Integer(keyPieces[p], "A key");
            // Key indexes refer to the keyboard in this same record: with 12 keys, -1 to 11 pass
            // and 12 throws.
            if (key < -1 || key >= int(layout.size())) throw std::runtime_error("the key " + keyPieces[p] + " is not on the keyboard");
            keys[p] = key;
        }

        // The record is whole: apply it. A word caught mid-animation was solved.
        obj.filledWordIndex = cursor;
        obj.state = state == int(ObjectState::Unlocked) ? ObjectState::Completed : static_cast<ObjectState>(state);
        obj.keyboardLayout = layout;
        obj.filledWord = filled;
        obj.clueChars = clues;
        obj.keyboardKeyIndexes = keys;
        // The fill state is not part of the record, so it is refreshed once the letters are in
        // place.
        obj.RefreshFillState();
        if (int(i) == selectedPosition) selected = &obj;
        obj.RefreshSprite();
    }
    return selected;
}

void SavedStateManager::OnEnable() {
    levelStarted_ = GameStateManager::LevelStartedAction.Subscribe([this](int32_t level) { InitLevel(level); });
    progress_ = GameStateManager::ProgressMade.Subscribe([this] { Save(); });
}

// A scene being left disables everything before anything is destroyed, so the board is still
// whole here.
void SavedStateManager::OnDisable() {
    Save();
    levelStarted_.Reset();
    progress_.Reset();
}

// The level and started_ are set before the early return, so a level with no stored text can still
// be saved later.
void SavedStateManager::InitLevel(int32_t level) {
    currLevel = level;
    started_ = true;
    auto* objects = ObjectsManager::instance;
    auto* store = runtime().TryGet<engine::SettingsStore>();
    const std::string key = kKeyPrefix + std::to_string(level);
    if (!objects || !store || !store->HasKey(key)) return;

    ObjectManager* selected = nullptr;
    // Tells a text that names no selection, which clears the selected object, from a failed
    // restore, which leaves the selection as it was.
    bool named = false;
    try {
        selected = Restore(store->GetString(key), objects->objects());
        named = true;
    } catch (const std::exception& e) {
        engine::LogWarning(e.what());
    }
    auto* camera = SceneCameraManager::instance;
    if (named) {
        objects->selectedObject = selected;
        if (selected && camera) camera->ActivateArrow(*selected);
    }

    // Whatever was restored, the board must make sense: one selected object, predecessors
    // honoured, and something to spell while anything is left.
    for (auto* obj : objects->objects()) {
        // A record may say Selected while the header names another object; the header wins.
        if (obj->state == ObjectState::Selected && obj != objects->selectedObject) obj->SetState(ObjectState::Locked);
        obj->VerifyAvailable();
    }
    if (objects->selectedObject && objects->selectedObject->state == ObjectState::Locked)
        objects->selectedObject->SetState(ObjectState::Selected);
    if (!objects->selectedObject || objects->selectedObject->state != ObjectState::Selected) {
        for (auto* obj : objects->objects()) {
            // Locked is the state from which an object can be picked here, and the first such
            // object in board order is taken. If there is none, the selection stays as it is.
            if (obj->state != ObjectState::Locked) continue;
            obj->SetState(ObjectState::Selected);
            objects->selectedObject = obj;
            if (camera) camera->ActivateArrow(*obj);
            break;
        }
    }
    // The word row is drawn last, once the selection is settled.
    if (objects->selectedObject) {
        if (auto* words = WordManager::instance) words->InitWord(*objects->selectedObject);
    }
    if (auto* game = GameStateManager::instance) game->RefreshTutorialState();
}

// Before a level has started currLevel is still 0, so saving then would write under the wrong key.
// An empty board is not written either, which keeps the text stored earlier.
void SavedStateManager::Save() {
    auto* objects = ObjectsManager::instance;
    auto* store = runtime().TryGet<engine::SettingsStore>();
    if (!started_ || !objects || !store || objects->objects().empty()) return;
    store->SetString(kKeyPrefix + std::to_string(currLevel), Serialize(objects->objects(), objects->selectedObject));
    store->Save();
}

void SavedStateManager::OnApplicationFocus(bool focused) {
    if (!focused) Save();
}


}  // namespace Vantor::Puzzle
