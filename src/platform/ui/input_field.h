#pragma once

#include <string>

#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace engine::ui {

// A one-line text box: a tap focuses it, then typed text, Backspace, Delete, the arrows,
// Return (ends the edit) and a tap elsewhere (ends it too) act on it.
class InputField : public Selectable {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber };

    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // code points; 0 for none
    Ref<Text> textComponent;
    Ref<Text> placeholder;   // shown while the text is empty
    float caretBlinkRate = 0.85f;  // blinks a second
    Color caretColor = Color::Rgb(50, 50, 50);

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    // In code points from the start.
    size_t caretPosition() const { return caret_; }
    void SetCaretPosition(size_t position);
    // The caret's place in the text element's frame; nullopt when not focused.
    std::optional<Rect> CaretRect();

    bool WantsSelection() const override { return true; }
    void OnPointerClick(const PointerEvent&) override { ActivateInputField(); }
    void OnDeselect() override { DeactivateInputField(); }

protected:
    void Start() override { Show(); }
    void Update(float dt) override;
    void OnDisable() override;

private:
    std::string Accept(std::string_view typed) const;
    void Insert(std::string_view utf8);
    void EraseBefore();
    void EraseAfter();
    void Changed();
    void Show();

    std::string text_;
    size_t caret_ = 0;
    bool focused_ = false;
    float blink_ = 0;
    Ref<Element> caretElement_;
};

// A button that opens a list of options above everything else; picking one sets the value.
class Dropdown : public Selectable {
public:
    struct Option {
        std::string text;
        SpritePtr image;
    };

    std::vector<Option> options;
    Ref<Text> captionText;  // shows the chosen option
    Event<int> onValueChanged;

    float itemHeight = 80;
    int itemFontSize = 36;
    Color listColor = Color::White();
    Color itemTextColor = Color::Black();
    Color chosenColor = Color::Rgb(220, 230, 255);

    int value() const { return value_; }
    void SetValue(int value);
    void SetValueWithoutNotify(int value);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    void RefreshShownValue();

    bool isOpen() const { return list_.get() != nullptr; }
    void Show();
    void Hide();
    // The open list, with one child "Item i" a option.
    Element* list() const { return list_.get(); }

    void OnPointerClick(const PointerEvent&) override;

protected:
    void Start() override { RefreshShownValue(); }
    void OnDisable() override;

private:
    int value_ = 0;
    Ref<Element> list_;
    Ref<Element> blocker_;
};

}  // namespace engine::ui
