#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/core/runtime.h"
#include "platform/render/renderer.h"
#include "platform/render/sdl_renderer.h"

struct SDL_Window;

namespace engine {

// How the emulated phone screen is shown. The command line fills this in.
struct DisplayOptions {
    int width = 1080, height = 1920;  // the emulated screen, in its pixels
    int safeTop = 0, safeBottom = 0;  // notch and home-bar insets, in screen pixels
    bool headless = false;            // draw into memory, open no window
    bool softwareRenderer = false;    // in a window: SDL's software renderer instead of the GPU
    bool nullRenderer = false;        // headless: draw nothing at all (no screenshots)
    std::string title = "Vantor";
    int windowHeight = 0;             // 0: the screen scaled down to fit the desktop
};

// The phone's screen as the game sees it.
struct ScreenInfo {
    int width = 1080, height = 1920;
    Rect safeArea{0, 0, 1080, 1920};  // pixels, origin bottom-left, y up

    static ScreenInfo Of(int width, int height, int safeTop = 0, int safeBottom = 0) {
        return {width, height, {0, float(safeBottom), float(width), float(height - safeTop - safeBottom)}};
    }
};

enum class Key : uint8_t {
    Unknown,
    Escape,  // also the phone's back key
    Backspace,
    Return,
    Space,
    Tab,
    Delete,
    Left,
    Right,
    Up,
    Down,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
};
// "Escape", "Backspace", "Return", "Space", "Tab", "Delete", "Left" ... "A" ... "Z", "0" ... "9".
std::string_view KeyName(Key key);
// By that name, case-insensitive; also "Back" and "Enter". Key::Unknown when there is none.
Key KeyFromName(std::string_view name);

// Receives what the window reports, in the order it happened. Pointer positions are
// emulated-screen pixels, origin top-left, y down (already taken through the letterbox, so
// points on the bars fall outside the screen). The mouse is pointer 0; touch fingers are
// pointers 1, 2, ... for as long as they touch.
class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void OnPointerDown(int pointer, Vec2 screenPixel) = 0;
    virtual void OnPointerMove(int pointer, Vec2 screenPixel) = 0;
    virtual void OnPointerUp(int pointer, Vec2 screenPixel) = 0;
    virtual void OnKeyDown(Key key, bool repeat) = 0;
    virtual void OnKeyUp(Key key) = 0;
    virtual void OnTextInput(std::string_view utf8) = 0;
    virtual void OnFocusChanged(bool focused) = 0;
    virtual void OnQuitRequested() = 0;
};

// The emulated phone screen: an SDL window showing it letterboxed, or a surface in memory.
// As a Subsystem it pumps the window's events at the start of every frame, so add it before
// the facility whose sink takes them.
class Display final : public Subsystem {
public:
    // A window that cannot be opened (no desktop) falls back to headless, with an error logged.
    explicit Display(DisplayOptions options);
    ~Display() override;
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    Renderer& renderer() { return *renderer_; }
    // The SDL renderer, or null with the null renderer.
    SdlRenderer* sdlRenderer() { return sdl_; }
    const DisplayOptions& options() const { return options_; }
    ScreenInfo screen() const { return ScreenInfo::Of(options_.width, options_.height, options_.safeTop, options_.safeBottom); }
    bool windowed() const { return window_ != nullptr; }
    SDL_Window* window() const { return window_; }

    void SetEventSink(EventSink* sink) { sink_ = sink; }
    void PumpEvents();
    void BeginFrame() override { PumpEvents(); }

    // Where the screen sits in the window, in the window's coordinates (those of mouse events).
    Letterbox letterbox() const;
    Vec2 WindowToScreen(Vec2 window) const { return letterbox().WindowToScreen(window); }

private:
    void OpenWindow();
    void Handle(const void* sdlEvent);
    int PointerOfFinger(int64_t finger, bool create);

    DisplayOptions options_;
    SDL_Window* window_ = nullptr;
    bool videoStarted_ = false;
    std::unique_ptr<Renderer> renderer_;
    SdlRenderer* sdl_ = nullptr;
    EventSink* sink_ = nullptr;
    std::map<int64_t, int> fingers_;  // SDL finger id to pointer number
};

}  // namespace engine
