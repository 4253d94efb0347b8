/*
 * Checks how a Display turns SDL events into calls on its sink, and what it draws into when there
 * is a window and when there is none. The window tests push hand-made events into SDL's queue,
 * pump them, and compare the text lines the sink recorded, so order, pointer number and position
 * are checked together. Positions are expected in pixels of the emulated 1080 by 1920 screen,
 * whatever the window's size. The rest covers headless displays, the safe area and the names of
 * keys.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/render/display.h"
#include "platform/render/null_renderer.h"
#include "support/runtime_fixture.h"

using engine::Display;
using engine::DisplayOptions;
using engine::Key;
using engine::Vec2;

namespace {

// Writes what it is told as one line per event.
class Recorder final : public engine::EventSink {
public:
    std::vector<std::string> lines;
    void OnPointerDown(int p, Vec2 s) override { Note("down", p, s); }
    void OnPointerMove(int p, Vec2 s) override { Note("move", p, s); }
    void OnPointerUp(int p, Vec2 s) override { Note("up", p, s); }
    void OnKeyDown(Key k, bool repeat) override {
        lines.push_back("key " + std::string(engine::KeyName(k)) + (repeat ? " again" : ""));
    }
    void OnKeyUp(Key k) override { lines.push_back("keyup " + std::string(engine::KeyName(k))); }
    void OnTextInput(std::string_view t) override { lines.push_back("text " + std::string(t)); }
    void OnFocusChanged(bool f) override { lines.push_back(f ? "focus" : "blur"); }
    void OnQuitRequested() override { lines.push_back("quit"); }

private:
    void Note(const char* what, int p, Vec2 s) {
        // Rounded to whole pixels, so small float errors from scaling cannot break the string
        // comparison.
        lines.push_back(std::string(what) + " " + std::to_string(p) + " " + std::to_string(int(std::lround(s.x))) +
                        "," + std::to_string(int(std::lround(s.y))));
    }
};

// A real window on SDL's dummy video driver: nothing shows, but events flow as on a desktop.
class WindowTest : public testing_support::RuntimeTest {
protected:
    WindowTest() {
        // Must come before the Display is made, because SDL reads the hint when its video part
        // starts.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        display = std::make_unique<Display>(DisplayOptions{.windowHeight = 960});
        display->SetEventSink(&sink);
        display->PumpEvents();  // what SDL says about the new window itself
        sink.lines.clear();
    }
    // SDL copies the event into its queue, so the local may go when this returns. The sink hears
    // of it at the next pump.
    void Push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        SDL_PushEvent(&e);
    }
    void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        Push(e);
    }
    // SDL gives touch positions as fractions of the window, so x and y run from 0 to 1 here,
    // unlike the window pixels of Mouse.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    void KeyEvent(Uint32 type, SDL_Keycode code, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = code;
        e.key.repeat = repeat;
        Push(e);
    }

    // Declared before display, so while the fixture owns the display the sink outlives the pointer
    // handed to it.
    Recorder sink;
    std::unique_ptr<Display> display;
};

}  // namespace

TEST_F(WindowTest, OpensAWindowOfTheScreenScaledDown) {
    ASSERT_TRUE(display->windowed());
    int w = 0, h = 0;
    SDL_GetWindowSize(display->window(), &w, &h);
    // A 1080 by 1920 screen in a window 960 high is scaled by 960 / 1920 = 0.5, which gives a
    // width of 540. The renderer keeps the full size.
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    EXPECT_EQ(display->renderer().width(), 1080);
    EXPECT_EQ(display->renderer().height(), 1920);
}

TEST_F(WindowTest, MousePositionsComeInScreenPixelsThroughTheLetterbox) {
    // At scale 0.5 a window point is divided by 0.5: 270,480 becomes 540,960, and the far corner
    // 540,960 becomes 1080,1920.
    Mouse(SDL_MOUSEBUTTONDOWN, 270, 480);
    Mouse(SDL_MOUSEMOTION, 0, 0);
    Mouse(SDL_MOUSEBUTTONUP, 540, 960);
    display->PumpEvents();
    EXPECT_EQ(sink.lines, (std::vector<std::string>{"down 0 540,960", "move 0 0,0", "up 0 1080,1920"}));
}

TEST_F(WindowTest, AWiderWindowAddsBarsThatPointsAreMeasuredPast) {
    SDL_SetWindowSize(display->window(), 740, 960);
    display->PumpEvents();
    // Pumping takes in the resize first; whatever it reported is dropped so that the comparison
    // sees the mouse lines alone.
    sink.lines.clear();
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 0);  // the picture starts 100 window pixels in
    // The bar is (740 - 540) / 2 = 100 wide, so x = 50 maps to (50 - 100) / 0.5 = -100. Points on
    // the bars are passed on, not clamped or swallowed.
    Mouse(SDL_MOUSEBUTTONUP, 50, 0);     // on the bar
    display->PumpEvents();
    EXPECT_EQ(sink.lines, (std::vector<std::string>{"down 0 0,0", "up 0 -100,0"}));
}

TEST_F(WindowTest, OnlyTheLeftButtonPoints) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    Push(e);
    display->PumpEvents();
    EXPECT_TRUE(sink.lines.empty());
}

TEST_F(WindowTest, FingersArePointersFromOneOnAndTheirNumbersAreReused) {
    // Number 0 belongs to the mouse. Finger 77 takes 1 and 91 takes 2; once 77 lifts, finger 12
    // gets the free 1. Positions are fractions times the screen size, so 0.25 of 1080 is 270.
    Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f);
    Finger(SDL_FINGERDOWN, 91, 0.f, 1.f);
    Finger(SDL_FINGERMOTION, 91, 0.25f, 1.f);
    Finger(SDL_FINGERUP, 77, 0.5f, 0.5f);
    Finger(SDL_FINGERDOWN, 12, 1.f, 0.f);
    Finger(SDL_FINGERMOTION, 5, 1.f, 0.f);  // never went down
    display->PumpEvents();
    EXPECT_EQ(sink.lines, (std::vector<std::string>{"down 1 540,960", "down 2 0,1920", "move 2 270,1920",
                                                    "up 1 540,960", "down 1 1080,0"}));
}

TEST_F(WindowTest, KeysTextFocusAndQuitReachTheSink) {
    KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE);
    // The back button of Android is expected to arrive as Escape, and the keypad's Enter below as
    // Return, so the sink need not tell them apart.
    KeyEvent(SDL_KEYDOWN, SDLK_AC_BACK);
    KeyEvent(SDL_KEYDOWN, SDLK_q, true);
    KeyEvent(SDL_KEYUP, SDLK_q);
    KeyEvent(SDL_KEYDOWN, SDLK_KP_ENTER);
    KeyEvent(SDL_KEYDOWN, SDLK_F7);  // no key of ours
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "ñ");
    Push(text);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(focus);
    // The same struct can be changed and pushed again because the queue holds its own copy of the
    // first.
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    Push(focus);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    display->PumpEvents();
    EXPECT_EQ(sink.lines, (std::vector<std::string>{"key Escape", "key Escape", "key Q again", "keyup Q", "key Return",
                                                    "text ñ", "blur", "focus", "quit"}));
}

TEST_F(WindowTest, PumpsAtTheStartOfEveryFrameAsASubsystem) {
    // The runtime owns the display from here on and the fixture's pointer is empty, so the test
    // goes on through the returned reference.
    auto& shown = rt.Provide(std::move(display));
    Mouse(SDL_MOUSEBUTTONDOWN, 0, 0);
    // No PumpEvents call here: the step itself has to deliver the waiting event.
    rt.Step(1.f / 60);
    EXPECT_EQ(sink.lines, (std::vector<std::string>{"down 0 0,0"}));
    EXPECT_TRUE(shown.windowed());
}

TEST_F(WindowTest, PresentsAndScreenshotsTheEmulatedScreenNotTheWindow) {
    engine::Renderer& r = display->renderer();
    r.Clear(engine::Color{0, 0, 1, 1});
    // Red covers the left half, x from 0 to 539, over blue. The window is 540 wide, so a capture
    // 1080 wide with blue at x = 1000 can only be the emulated screen.
    r.DrawQuad(nullptr, engine::Rect{0, 0, 540, 1920}, engine::Color{1, 0, 0, 1});
    r.Present();
    ASSERT_TRUE(display->sdlRenderer());
    const engine::Image frame = display->sdlRenderer()->Capture();
    ASSERT_EQ(frame.width, 1080);
    EXPECT_EQ(frame.at(100, 100), engine::PackRgba(255, 0, 0));
    EXPECT_EQ(frame.at(1000, 1800), engine::PackRgba(0, 0, 255));
}

TEST(HeadlessDisplay, DrawsInMemoryOrNotAtAll) {
    engine::Runtime rt({.echoLog = false});
    Display pixels(DisplayOptions{.width = 720, .height = 1280, .headless = true});
    EXPECT_FALSE(pixels.windowed());
    ASSERT_TRUE(pixels.sdlRenderer());
    EXPECT_TRUE(pixels.sdlRenderer()->headless());
    EXPECT_EQ(pixels.renderer().width(), 720);
    pixels.PumpEvents();  // nothing to pump, nothing breaks

    Display none(DisplayOptions{.headless = true, .nullRenderer = true});
    // With the null renderer there is no SDL renderer to ask for, yet renderer() still refers to a
    // usable object, so callers need no check there.
    EXPECT_FALSE(none.sdlRenderer());
    EXPECT_NE(dynamic_cast<engine::NullRenderer*>(&none.renderer()), nullptr);
}

TEST(HeadlessDisplay, SafeAreaIsMeasuredFromTheBottomLeft) {
    engine::Runtime rt({.echoLog = false});
    Display d(DisplayOptions{.width = 1080, .height = 2340, .safeTop = 100, .safeBottom = 60, .headless = true,
                             .nullRenderer = true});
    const engine::ScreenInfo s = d.screen();
    EXPECT_EQ(s.width, 1080);
    EXPECT_EQ(s.height, 2340);
    // The bottom inset becomes y = 60 and the height is 2340 - 100 - 60 = 2180, with y counted
    // upwards from the bottom edge.
    EXPECT_EQ(s.safeArea, (engine::Rect{0, 60, 1080, 2180}));
    // The top inset as a phone engine's game computes it.
    EXPECT_EQ(float(s.height) - s.safeArea.y - s.safeArea.height, 100);
}

TEST(Keys, NamesRoundTrip) {
    // Relies on the keys being numbered without gaps from Escape to Digit9. A key added outside
    // that range is not covered here.
    for (int k = int(Key::Escape); k <= int(Key::Digit9); ++k) {
        const Key key = Key(k);
        EXPECT_EQ(engine::KeyFromName(engine::KeyName(key)), key) << engine::KeyName(key);
    }
}

TEST(Keys, NamesAreReadLeniently) {
    // Letter case is ignored, and Back is a second name for Escape. Names that are not known, the
    // empty one included, give Unknown rather than an error.
    const std::pair<const char*, Key> cases[] = {{"escape", Key::Escape}, {"Back", Key::Escape},
                                                 {"ENTER", Key::Return},  {"a", Key::A},
                                                 {"7", Key::Digit7},      {"F7", Key::Unknown},
                                                 {"", Key::Unknown}};
    for (const auto& [name, key] : cases) EXPECT_EQ(engine::KeyFromName(name), key) << name;
}
