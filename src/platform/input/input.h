#pragma once

#include <array>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/runtime.h"
#include "platform/render/display.h"

namespace engine {

// Keys come from the Display (Escape is also the phone's back key); these name the letter and
// digit keys for code that builds keyboards.
constexpr Key LetterKey(char c) {
    return (c >= 'a' && c <= 'z')   ? static_cast<Key>(static_cast<int>(Key::A) + (c - 'a'))
           : (c >= 'A' && c <= 'Z') ? static_cast<Key>(static_cast<int>(Key::A) + (c - 'A'))
                                    : Key::Unknown;
}
constexpr Key DigitKey(int digit) {
    return digit >= 0 && digit <= 9 ? static_cast<Key>(static_cast<int>(Key::Digit0) + digit) : Key::Unknown;
}
constexpr size_t kKeyCount = static_cast<size_t>(Key::Digit9) + 1;

// One pointer (the mouse is pointer 0, touch fingers are 1 and up), as seen in this frame.
// Positions are screen pixels with the origin bottom-left and y up.
struct Pointer {
    int id = 0;
    Vec2 position;
    Vec2 delta;          // moved since the previous frame
    Vec2 pressPosition;  // where the current or last press began
    bool held = false;
    bool pressed = false;   // went down this frame
    bool released = false;  // went up this frame
};

// A raw event waiting for the next frame. Pointer positions are screen pixels, y up.
struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Text, Focus, Quit };
    Kind kind;
    int pointer = 0;
    Vec2 position;
    Key key = Key::Unknown;
    std::string text;
    bool focused = true;
};

// Pointer, key and text input, frame by frame. The window (through the Display's event sink)
// and scenario scripts feed the same queue; the queue is applied at the start of each frame,
// in order.
//
// A down and an up of the same pointer or key are never seen in one frame: when the queue
// holds both, the frame stops before the up, which then lands in the next frame. So a tap
// injected as down+up reads as "pressed" in one frame and "released" in the next, exactly
// like a quick finger, and a button still clicks.
class Input : public Subsystem, public EventSink {
public:
    static constexpr int kPrimaryPointer = 0;

    explicit Input(Runtime& runtime);

    // The emulated screen, needed to turn the Display's y-down pixels into y-up ones.
    void SetScreenSize(int width, int height);
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }

    // --- The Display's events; its pixels are y down.
    void OnPointerDown(int pointer, Vec2 screenPixel) override;
    void OnPointerMove(int pointer, Vec2 screenPixel) override;
    void OnPointerUp(int pointer, Vec2 screenPixel) override;
    void OnKeyDown(Key key, bool repeat) override;
    void OnKeyUp(Key key) override;
    void OnTextInput(std::string_view utf8) override;
    void OnFocusChanged(bool focused) override;
    void OnQuitRequested() override;

    // --- Scenario scripts, in game screen pixels (origin bottom-left, y up).
    void InjectPointerDown(Vec2 screenPixel, int pointer = kPrimaryPointer);
    void InjectPointerMove(Vec2 screenPixel, int pointer = kPrimaryPointer);
    void InjectPointerUp(Vec2 screenPixel, int pointer = kPrimaryPointer);
    // A whole tap: down and up at one point (press this frame, release the next).
    void InjectTap(Vec2 screenPixel, int pointer = kPrimaryPointer);
    void InjectKey(Key key, bool down);
    // A whole key press: down now, up in the next frame.
    void InjectKeyPress(Key key);
    void InjectText(std::string_view utf8);
    void InjectFocus(bool focused) { OnFocusChanged(focused); }
    size_t queuedEvents() const { return queue_.size(); }

    // --- Reading, for this frame.
    bool GetKey(Key key) const { return keys_[Index(key)].held; }
    bool GetKeyDown(Key key) const { return keys_[Index(key)].down; }
    bool GetKeyUp(Key key) const { return keys_[Index(key)].up; }
    bool AnyKeyDown() const { return anyKeyDown_; }
    // Text typed this frame, UTF-8.
    const std::string& text() const { return text_; }

    // The primary pointer (the mouse, or the first finger on a phone).
    const Pointer& primary() const { return pointers_.front(); }
    bool PointerPressed() const { return primary().pressed; }
    bool PointerHeld() const { return primary().held; }
    bool PointerReleased() const { return primary().released; }
    Vec2 PointerPosition() const { return primary().position; }
    // Every pointer known so far (the primary first); fingers stay listed after they lift.
    std::span<const Pointer> pointers() const { return pointers_; }
    const Pointer* FindPointer(int id) const;
    int touchCount() const;

    void BeginFrame() override;

private:
    struct KeyState {
        bool held = false, down = false, up = false;
    };
    static size_t Index(Key key) {
        const int i = static_cast<int>(key);
        return i > 0 && i < static_cast<int>(kKeyCount) ? static_cast<size_t>(i) : 0;
    }
    Vec2 FromDisplay(Vec2 p) const { return {p.x, static_cast<float>(screenHeight_) - p.y}; }
    Pointer& PointerById(int id);
    void Push(InputEvent event) { queue_.push_back(std::move(event)); }
    // Applies one event; false when it must wait for the next frame.
    bool Apply(const InputEvent& event, std::vector<int>& pressedNow, std::vector<Key>& keysDownNow);

    Runtime& runtime_;
    int screenWidth_ = 1080;
    int screenHeight_ = 1920;
    std::deque<InputEvent> queue_;
    std::array<KeyState, kKeyCount> keys_{};
    bool anyKeyDown_ = false;
    std::string text_;
    std::vector<Pointer> pointers_;
};

}  // namespace engine
