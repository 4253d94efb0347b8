/*
 * Shows the emulated screen in an SDL window or draws it in memory, and turns SDL events into
 * calls on one event sink. The constructor settles the renderer by falling back from window to
 * memory to null renderer. After that PumpEvents drains SDL's queue, and Handle maps positions
 * through the current letterbox and keys through KeyOf before it calls the sink. The finger map
 * lives across events, so a touch keeps its pointer number from down to up.
 */
#include "platform/render/display.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/core/log.h"
#include "platform/render/null_renderer.h"

namespace engine {

namespace {

// Indexed by the value of Key, so the order and the count must follow the enum: 11 named keys, 26
// letters and 10 digits make 47.
constexpr std::array<std::string_view, 47> kKeyNames = {
    "Unknown", "Escape", "Backspace", "Return", "Space", "Tab", "Delete", "Left", "Right", "Up", "Down",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U",
    "V", "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

Key KeyOf(SDL_Keycode code) {
    // Relies on the letters being consecutive both in SDL and in Key: SDLK_c is 2 past SDLK_a and
    // gives Key::C.
    if (code >= SDLK_a && code <= SDLK_z) return Key(int(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9) return Key(int(Key::Digit0) + (code - SDLK_0));
    // SDL puts keypad 0 after keypad 9, so it cannot join this range and has its own case below.
    if (code >= SDLK_KP_1 && code <= SDLK_KP_9) return Key(int(Key::Digit1) + (code - SDLK_KP_1));
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Escape;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_SPACE: return Key::Space;
        case SDLK_TAB: return Key::Tab;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_KP_0: return Key::Digit0;
        default: return Key::Unknown;
    }
}

// The largest of a few tidy scales at which the screen fits the desktop (540x960 for the
// default screen on a 1080p desktop).
float FitDesktop(int width, int height) {
    // Starting values for when SDL cannot report the desktop's bounds.
    SDL_Rect usable{0, 0, 1280, 720};
    SDL_GetDisplayUsableBounds(0, &usable);
    // Ordered from large to small, so the first fit is the largest. The 0.95 leaves a twentieth of
    // the desktop free in each direction.
    for (float scale : {1.f, 0.75f, 2.f / 3.f, 0.5f, 0.375f, 0.25f})
        if (float(width) * scale <= float(usable.w) * 0.95f && float(height) * scale <= float(usable.h) * 0.95f)
            return scale;
    return 0.2f;
}

}  // namespace

std::string_view KeyName(Key key) {
    const size_t i = size_t(key);
    return i < kKeyNames.size() ? kKeyNames[i] : kKeyNames[0];
}

Key KeyFromName(std::string_view name) {
    auto same = [](std::string_view a, std::string_view b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   // tolower is undefined for negative values, which a plain char may hold, hence
                   // the casts.
                   return std::tolower(uint8_t(x)) == std::tolower(uint8_t(y));
               });
    };
    if (same(name, "Back")) return Key::Escape;
    if (same(name, "Enter")) return Key::Return;
    for (size_t i = 1; i < kKeyNames.size(); ++i)
        if (same(name, kKeyNames[i])) return Key(i);
    return Key::Unknown;
}

Display::Display(DisplayOptions options) : options_(std::move(options)) {
    // A size of at least 1 keeps the division by the height in OpenWindow valid.
    options_.width = std::max(1, options_.width);
    options_.height = std::max(1, options_.height);
    if (!options_.headless) OpenWindow();
    // Reached without a renderer when headless was asked for or OpenWindow failed. The
    // nullRenderer option therefore has no effect once a window is open.
    if (!renderer_ && !options_.nullRenderer) {
        auto headless = SdlRenderer::CreateHeadless(options_.width, options_.height);
        // Taken before the move: renderer_ owns the object, and sdl_ is a second, non-owning view
        // of it that stays null with the null renderer.
        sdl_ = headless.get();
        renderer_ = std::move(headless);
    }
    if (!renderer_) renderer_ = std::make_unique<NullRenderer>(options_.width, options_.height);
}

Display::~Display() {
    renderer_.reset();  // before its window
    if (window_) SDL_DestroyWindow(window_);
    // Tied to the flag rather than to the window, because video may have started although the
    // window or its renderer failed.
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// On failure this returns with renderer_ empty, which tells the constructor to go on to the next
// choice.
void Display::OpenWindow() {
    // Touches come as finger events; SDL's copies of them as mouse events would tap twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        LogError(std::string("Cannot open a window (") + SDL_GetError() + "); running headless");
        return;
    }
    videoStarted_ = true;
    // A windowHeight of 960 for a 1920 high screen gives 0.5, so a width of 1080 becomes 540.
    // Adding 0.5 below rounds to the nearest pixel.
    const float scale = options_.windowHeight > 0 ? float(options_.windowHeight) / float(options_.height)
                                                  : FitDesktop(options_.width, options_.height);
    const int w = std::max(1, int(float(options_.width) * scale + 0.5f));
    const int h = std::max(1, int(float(options_.height) * scale + 0.5f));
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE);
    if (!window_) {
        LogError(std::string("Cannot open a window (") + SDL_GetError() + "); running headless");
        return;
    }
    auto renderer = SdlRenderer::CreateForWindow(window_, options_.width, options_.height, options_.softwareRenderer);
    if (!renderer) {
        // The window must go and its pointer be cleared, since windowed() and letterbox() take a
        // non-null pointer to mean that a window is shown.
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        LogError("Running headless");
        return;
    }
    sdl_ = renderer.get();
    renderer_ = std::move(renderer);
}

Letterbox Display::letterbox() const {
    if (!window_) return {0, 0, float(options_.width), float(options_.height), 1};
    int w = 0, h = 0;
    // Asked afresh on each call, because the user can resize the window.
    SDL_GetWindowSize(window_, &w, &h);
    return FitLetterbox(options_.width, options_.height, w, h);
}

void Display::PumpEvents() {
    if (!videoStarted_) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(&event);
}

// Finds the pointer number of a finger, or -1 for an unknown one when `create` is false. A new
// finger gets the lowest free number from 1 up: with 1 and 2 down, lifting 1 makes the next finger
// 1 again.
int Display::PointerOfFinger(int64_t finger, bool create) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    if (!create) return -1;
    int pointer = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == pointer; })) ++pointer;
    fingers_[finger] = pointer;
    return pointer;
}

void Display::Handle(const void* raw) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
    if (!sink_) {
        if (e.type == SDL_QUIT) LogInfo("Quit requested with nobody listening");
        return;
    }
    const Letterbox box = letterbox();
    auto mouse = [&](int x, int y) { return box.WindowToScreen({float(x), float(y)}); };
    // SDL gives finger positions as fractions of the window, so they are scaled to window
    // coordinates first: 0.5 in a window 540 wide is 270.
    auto finger = [&](float nx, float ny) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        return box.WindowToScreen({nx * float(w), ny * float(h)});
    };
    switch (e.type) {
        case SDL_QUIT: sink_->OnQuitRequested(); break;
        case SDL_APP_WILLENTERBACKGROUND: sink_->OnFocusChanged(false); break;
        case SDL_APP_DIDENTERFOREGROUND: sink_->OnFocusChanged(true); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) sink_->OnFocusChanged(true);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) sink_->OnFocusChanged(false);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Mouse events that SDL made from touches are dropped here as well as by the hint; the
            // finger cases report those touches.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (e.type == SDL_MOUSEBUTTONDOWN) sink_->OnPointerDown(0, mouse(e.button.x, e.button.y));
            else sink_->OnPointerUp(0, mouse(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) sink_->OnPointerMove(0, mouse(e.motion.x, e.motion.y));
            break;
        case SDL_FINGERDOWN: sink_->OnPointerDown(PointerOfFinger(e.tfinger.fingerId, true), finger(e.tfinger.x, e.tfinger.y)); break;
        case SDL_FINGERMOTION:
            // A finger that was not seen going down has no number, and its motion is dropped.
            if (int p = PointerOfFinger(e.tfinger.fingerId, false); p > 0)
                sink_->OnPointerMove(p, finger(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (int p = PointerOfFinger(e.tfinger.fingerId, false); p > 0) {
                // Removed before the call, so the number is already free while the sink runs; p
                // holds its own copy.
                fingers_.erase(e.tfinger.fingerId);
                sink_->OnPointerUp(p, finger(e.tfinger.x, e.tfinger.y));
            }
            break;
        case SDL_KEYDOWN:
            if (Key key = KeyOf(e.key.keysym.sym); key != Key::Unknown) sink_->OnKeyDown(key, e.key.repeat != 0);
            break;
        case SDL_KEYUP:
            if (Key key = KeyOf(e.key.keysym.sym); key != Key::Unknown) sink_->OnKeyUp(key);
            break;
        case SDL_TEXTINPUT: sink_->OnTextInput(e.text.text); break;
        default: break;
    }
}

}  // namespace engine
