#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene.h"
#include "puzzle/object_manager.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace Vantor::Puzzle {

// One key of the on-screen keyboard.
class KeyboardKeyManager : public engine::Component {
public:
    static inline engine::Event<char16_t, int> KeyPressedAction;

    char16_t key = 0;
    int keyIndex = 0;

    engine::ui::Button* button() const;
    engine::ui::Image* image() const;
    engine::ui::Text* label() const;

protected:
    void Start() override;

private:
    engine::Subscription click_;
};

// Builds the keyboard of the selected object; used keys stay in place, invisible.
class KeyboardManager : public engine::Component {
public:
    static inline KeyboardManager* instance = nullptr;
    static constexpr const char* kLayoutsFile = "Data/keyboard_layouts.csv";
    static constexpr float kSpacing = 5;

    engine::Element* layoutsParent = nullptr;
    // A button with an image, a KeyboardKeyManager and a text label as its first child.
    engine::Template keyPrefab;
    std::map<int, std::vector<std::string>> dict;
    std::vector<engine::Element*> keys;

    void InitKeyboard(const ObjectManager& obj);
    engine::Element& NewKeyRow(engine::Element& parent);
    void RefreshKeyboard();
    // Keys per row for a keyboard of that many keys; none when the layouts file has no row.
    std::optional<int> RowLength(int keyCount) const;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Vantor::Puzzle
