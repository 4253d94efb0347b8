/*
 * Builds the on-screen keyboard for a word and keeps it in step with the letters in use. Awake
 * loads the row lengths, InitKeyboard creates the keys, and RefreshKeyboard shows or hides them
 * from the selected object's keyboardKeyIndexes. A click only raises KeyPressedAction; nothing
 * here changes the word. One index links it all: a key's place in keys is its place in the
 * object's keyboardLayout, so the keyboard must be rebuilt when another layout is selected.
 */
#include "puzzle/keyboard_manager.h"

#include <charconv>

#include "framework/params/vantor_streaming_assets_helper.h"
#include "platform/core/log.h"
#include "platform/core/utf.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/text.h"
#include "presentation/csv/csv_serializer.h"
#include "puzzle/champions/champions_league_object_manager.h"
#include "puzzle/objects_manager.h"

namespace Vantor::Puzzle {

using engine::Element;
namespace ui = engine::ui;

ui::Button* KeyboardKeyManager::button() const { return element().GetComponent<ui::Button>(); }
ui::Image* KeyboardKeyManager::image() const { return element().GetComponent<ui::Image>(); }
// The text sits on the key's first child; a key without children has no label.
ui::Text* KeyboardKeyManager::label() const {
    Element* first = element().child(0);
    return first ? first->GetComponent<ui::Text>() : nullptr;
}

void KeyboardKeyManager::Start() {
    // Letter and index are read at the time of the click, so InitKeyboard may set them after the
    // key is created. The index tells apart two keys with the same letter.
    if (auto* b = button()) click_ = b->onClick.Subscribe([this] { KeyPressedAction.Raise(key, keyIndex); });
}

void KeyboardManager::Awake() {
    // The first keyboard stays the shared one; a later duplicate removes itself before loading
    // anything.
    if (instance && instance != this) {
        element().Destroy();
        return;
    }
    instance = this;
    const auto text = VantorStreamingAssetsHelper::readStreamingAssetFileData(kLayoutsFile);
    if (!text) {
        engine::LogError(std::string("The keyboard layouts file ") + kLayoutsFile + " could not be read");
        // The table stays empty then, and InitKeyboard uses its default row length.
        return;
    }
    const auto rows = CSVSerializer::ParseCSV(*text, ',');
    // Row 0 holds the headings. The first cell must be a whole number to its last character: "14"
    // is accepted, "14 " is skipped. A later row for the same count replaces the earlier one.
    for (size_t r = 1; r < rows.size(); ++r) {
        if (rows[r].empty()) continue;
        int keysCount = 0;
        const std::string& cell = rows[r][0];
        const auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), keysCount);
        if (error == std::errc() && end == cell.data() + cell.size()) dict[keysCount] = rows[r];
    }
}

void KeyboardManager::OnDestroy() {
    // The check keeps a duplicate's removal from clearing the pointer to the keyboard still in
    // use.
    if (instance == this) instance = nullptr;
}

std::optional<int> KeyboardManager::RowLength(int keyCount) const {
    auto it = dict.find(keyCount);
    if (it == dict.end() || it->second.size() < 3) return std::nullopt;
    int n = 0;
    const std::string& cell = it->second[2];
    const auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), n);
    // Zero must be refused because InitKeyboard divides by this number.
    if (error != std::errc() || end != cell.data() + cell.size() || n <= 0) return std::nullopt;
    return n;
}

namespace {
// Serves both the key rows and the column that stacks them. The fitter shrinks each element to its
// content, so a short last row stays narrow and is centred under the others.
template <class Group>
Group& CentredGroup(Element& e) {
    auto& group = e.AddComponent<Group>();
    group.childAlignment = ui::TextAnchor::MiddleCenter;
    group.childForceExpandWidth = group.childForceExpandHeight = false;
    group.spacing = KeyboardManager::kSpacing;
    auto& fitter = e.AddComponent<ui::ContentSizeFitter>();
    fitter.horizontalFit = fitter.verticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
    return group;
}
}  // namespace

Element& KeyboardManager::NewKeyRow(Element& parent) {
    Element& row = parent.AddChild("keys row");
    row.rect();
    row.transform().localScale = {1, 1, 1};
    CentredGroup<ui::HorizontalLayoutGroup>(row);
    return row;
}

void KeyboardManager::InitKeyboard(const ObjectManager& obj) {
    // Emptied before the old keys are destroyed, so the list does not keep pointers to them.
    keys.clear();
    if (!layoutsParent) return;
    // Going from last to first keeps the remaining indexes valid even as children disappear.
    for (size_t i = layoutsParent->childCount(); i-- > 0;) layoutsParent->child(i)->Destroy();

    const int keyCount = static_cast<int>(obj.keyboardLayout.size());
    int rowLength = 7;
    if (auto n = RowLength(keyCount)) rowLength = *n;
    else engine::LogError("No keyboard layout for " + std::to_string(keyCount) + " keys in " + kLayoutsFile);

    Element& layout = layoutsParent->AddChild("layout");
    layout.rect();
    layout.transform().localScale = {1, 1, 1};
    layout.transform().localPosition = {0, 0, 0};
    CentredGroup<ui::VerticalLayoutGroup>(layout);

    Element* row = &NewKeyRow(layout);
    std::map<char16_t, int> seen;
    for (int k = 0; k < keyCount; ++k) {
        // With 16 keys and a row length of 7 the rows hold 7, 7 and 2. The first row already
        // exists, hence k > 0.
        if (k > 0 && k % rowLength == 0) row = &NewKeyRow(layout);
        Element& key = runtime().Instantiate(keyPrefab, *row);
        // "Key B", and "Key B 2" for a second B: names scripts can tap.
        const char16_t c = obj.keyboardLayout[size_t(k)];
        const int nth = ++seen[c];
        key.SetName("Key " + engine::Utf16ToUtf8(c) + (nth > 1 ? " " + std::to_string(nth) : ""));
        auto* manager = key.GetComponent<KeyboardKeyManager>();
        if (!manager) manager = &key.AddComponent<KeyboardKeyManager>();
        manager->key = obj.keyboardLayout[size_t(k)];
        manager->keyIndex = k;
        if (auto* label = manager->label()) label->SetText(engine::Utf16ToUtf8(manager->key));
        keys.push_back(&key);
    }
    // This reads the selected object, not obj, so obj should be selected before InitKeyboard is
    // called. The layout is rebuilt last, once all the keys it has to measure are in place.
    RefreshKeyboard();
    ui::RebuildLayout(layout);
}

void KeyboardManager::RefreshKeyboard() {
    // The champions mode has no scene of objects: its own object manager holds the word.
    const ObjectManager* obj = ObjectsManager::instance ? ObjectsManager::instance->selectedObject
                               : ChampionsLeagueObjectManager::instance
                                   ? ChampionsLeagueObjectManager::instance->selectedObject
                                   : nullptr;
    // Everything is turned on first and the used keys off afterwards, so a key given back by the
    // word reappears without being tracked.
    for (auto* key : keys) {
        auto* manager = key->GetComponent<KeyboardKeyManager>();
        if (!manager) continue;
        if (auto* b = manager->button()) b->SetInteractable(true);
        if (auto* image = manager->image()) image->color = engine::Color::White();
        if (auto* label = manager->label()) label->SetEnabled(true);
    }
    if (!obj) return;
    for (int index : obj->keyboardKeyIndexes) {
        // -1 marks a position that holds no key. The upper bound covers an object whose layout is
        // longer than the keyboard now built.
        if (index < 0 || index >= int(keys.size())) continue;
        auto* manager = keys[size_t(index)]->GetComponent<KeyboardKeyManager>();
        if (!manager) continue;
        if (auto* b = manager->button()) b->SetInteractable(false);
        // The key is made transparent rather than deactivated, so it keeps its place in the row.
        // PressTypedLetters and SetTutorialHand read this alpha to skip used keys.
        if (auto* image = manager->image()) image->color = engine::Color{1, 1, 1, 0};
        if (auto* label = manager->label()) label->SetEnabled(false);
    }
}

}  // namespace Vantor::Puzzle
