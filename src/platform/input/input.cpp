/*
 * Queues pointer, key, text, focus and quit events and turns them into input state that holds for
 * one frame. The display's handlers and the Inject calls both end in Push; held keys, pointers and
 * text change only when BeginFrame clears the one-frame values and feeds the queue to Apply in
 * order. When Apply returns false, that event and the ones behind it stay queued for the next
 * frame. BeginFrame therefore has to run once per frame, before game code reads input.
 */
#include "platform/input/input.h"

#include <algorithm>

namespace engine {

Input::Input(Runtime& runtime) : runtime_(runtime) {
    // primary() returns the front of this list unchecked, so the entry must exist before the first
    // read and must stay first.
    pointers_.push_back(Pointer{.id = kPrimaryPointer});
    // The window's events come straight here when the Display is already installed.
    if (auto* display = runtime.TryGet<Display>()) {
        display->SetEventSink(this);
        // FromDisplay flips y with this height, so it has to match the display's own size rather
        // than the built-in default.
        SetScreenSize(display->options().width, display->options().height);
    }
}

void Input::SetScreenSize(int width, int height) {
    // Zero or negative sizes become 1, so the stored size is always positive.
    screenWidth_ = std::max(1, width);
    screenHeight_ = std::max(1, height);
}

// The flip happens as the event arrives: on a screen 1920 high, a display y of 100 is queued as
// 1820. Inject calls skip it, as their positions are y up already.
void Input::OnPointerDown(int pointer, Vec2 p) { InjectPointerDown(FromDisplay(p), pointer); }
void Input::OnPointerMove(int pointer, Vec2 p) { InjectPointerMove(FromDisplay(p), pointer); }
void Input::OnPointerUp(int pointer, Vec2 p) { InjectPointerUp(FromDisplay(p), pointer); }
void Input::OnKeyDown(Key key, bool) { InjectKey(key, true); }  // repeats change nothing held
void Input::OnKeyUp(Key key) { InjectKey(key, false); }
void Input::OnTextInput(std::string_view utf8) { InjectText(utf8); }
void Input::OnFocusChanged(bool focused) { Push({.kind = InputEvent::Kind::Focus, .focused = focused}); }
void Input::OnQuitRequested() { Push({.kind = InputEvent::Kind::Quit}); }

void Input::InjectPointerDown(Vec2 p, int pointer) {
    Push({.kind = InputEvent::Kind::PointerDown, .pointer = pointer, .position = p});
}
void Input::InjectPointerMove(Vec2 p, int pointer) {
    Push({.kind = InputEvent::Kind::PointerMove, .pointer = pointer, .position = p});
}
void Input::InjectPointerUp(Vec2 p, int pointer) {
    Push({.kind = InputEvent::Kind::PointerUp, .pointer = pointer, .position = p});
}
void Input::InjectTap(Vec2 p, int pointer) {
    InjectPointerDown(p, pointer);
    InjectPointerUp(p, pointer);
}
void Input::InjectKey(Key key, bool down) {
    // Dropped before the queue, so an unrecognised key can neither mark a key state as held nor
    // set anyKeyDown_.
    if (key == Key::Unknown) return;
    Push({.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, .key = key});
}
void Input::InjectKeyPress(Key key) {
    InjectKey(key, true);
    InjectKey(key, false);
}
void Input::InjectText(std::string_view utf8) {
    if (!utf8.empty()) Push({.kind = InputEvent::Kind::Text, .text = std::string(utf8)});
}

// The result points into pointers_, which may reallocate when a new id appears, so it should not
// be kept across frames.
const Pointer* Input::FindPointer(int id) const {
    for (const auto& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

int Input::touchCount() const {
    // The primary pointer is left out: a held mouse plus fingers 1 and 2 counts as 2.
    return static_cast<int>(std::count_if(pointers_.begin(), pointers_.end(),
                                          [](const Pointer& p) { return p.id != kPrimaryPointer && p.held; }));
}

Pointer& Input::PointerById(int id) {
    for (auto& p : pointers_)
        if (p.id == id) return p;
    // Appending keeps the primary pointer in front, but may invalidate references from earlier
    // calls.
    Pointer& added = pointers_.emplace_back();
    added.id = id;
    return added;
}

void Input::BeginFrame() {
    // held is left alone, since it lasts until a release or a loss of focus.
    for (auto& key : keys_) key.down = key.up = false;
    anyKeyDown_ = false;
    text_.clear();
    for (auto& p : pointers_) {
        p.pressed = p.released = false;
        p.delta = {};
    }
    // Pointers and keys that already changed state in this frame. For a queued tap, the down
    // enters pointer 0 here and the up is then refused; the next frame starts with empty lists, so
    // the up passes.
    std::vector<int> pressedNow;
    std::vector<Key> keysNow;
    while (!queue_.empty()) {
        // The event is popped only after it was applied, so a refused one is still at the front
        // next frame.
        if (!Apply(queue_.front(), pressedNow, keysNow)) break;
        queue_.pop_front();
    }
}

bool Input::Apply(const InputEvent& e, std::vector<int>& pointersNow, std::vector<Key>& keysNow) {
    using Kind = InputEvent::Kind;
    switch (e.kind) {
        case Kind::PointerDown:
        case Kind::PointerUp: {
            const bool down = e.kind == Kind::PointerDown;
            Pointer& p = PointerById(e.pointer);
            if (p.held == down) {  // a repeated down or a stray up changes nothing but the place
                p.delta += e.position - p.position;
                p.position = e.position;
                return true;
            }
            // Checked before the pointer is altered, so the waiting event finds its state
            // untouched when it is tried again.
            if (std::count(pointersNow.begin(), pointersNow.end(), e.pointer)) return false;
            pointersNow.push_back(e.pointer);
            p.delta += e.position - p.position;
            p.position = e.position;
            p.held = down;
            (down ? p.pressed : p.released) = true;
            if (down) {
                p.pressPosition = e.position;
                p.delta = {};  // a new touch does not jump from where the last one ended
            }
            return true;
        }
        case Kind::PointerMove: {
            Pointer& p = PointerById(e.pointer);
            // Moves within a frame add up: from x 10 to 15 and then 22 gives a delta of 12.
            p.delta += e.position - p.position;
            p.position = e.position;
            return true;
        }
        case Kind::KeyDown:
        case Kind::KeyUp: {
            const bool down = e.kind == Kind::KeyDown;
            KeyState& k = keys_[Index(e.key)];
            if (k.held == down) return true;  // key repeat
            // Repeats have returned above, so only a real change waits here: down, up, down of one
            // key takes three frames.
            if (std::count(keysNow.begin(), keysNow.end(), e.key)) return false;
            keysNow.push_back(e.key);
            k.held = down;
            (down ? k.down : k.up) = true;
            // Stays true for the rest of the frame, even if another key's release follows.
            anyKeyDown_ = anyKeyDown_ || down;
            return true;
        }
        case Kind::Text:
            text_ += e.text;
            return true;
        case Kind::Focus:
            if (!e.focused) {
                // A phone cancels touches when the app goes away, and a window never hears
                // the release of a button let go elsewhere.
                for (auto& k : keys_)
                    if (k.held) k.held = false, k.up = true;
                for (auto& p : pointers_)
                    if (p.held) p.held = false, p.released = true;
            }
            runtime_.SetApplicationFocus(e.focused);
            return true;
        case Kind::Quit:
            runtime_.Quit();
            return true;
    }
    return true;
}

}  // namespace engine
