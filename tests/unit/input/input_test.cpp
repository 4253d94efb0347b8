/*
 * Feeds pointer, key, text, focus and quit events into Input and checks what one frame at a time
 * then reports. Events arrive through the Inject calls or through the EventSink interface that
 * Input implements, and they wait in a queue until Frames runs the runtime. A frame takes events
 * in order but keeps a press and its release in different frames, so a quick tap can't vanish
 * between two frames. The expectations after a Frames call therefore describe just the last frame
 * run.
 */
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "support/runtime_fixture.h"

using namespace engine;

namespace {

class InputTest : public testing_support::RuntimeTest {
protected:
    InputTest() : input(rt.AddSubsystem<Input>(rt)) { input.SetScreenSize(1080, 1920); }

    // Pressed, held and released of the primary pointer, frame after frame.
    std::string Trace(int frames) {
        // One letter per frame, and the order of the tests decides it: the press is asked first,
        // so a frame that counts as both pressed and held shows "P".
        std::string out;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            out += input.PointerPressed() ? "P" : input.PointerReleased() ? "R" : input.PointerHeld() ? "h" : ".";
        }
        return out;
    }
    // Owned by the runtime; the fixture only borrows it.
    Input& input;
};

TEST_F(InputTest, ATapIsAPressInOneFrameAndAReleaseInTheNext) {
    input.InjectTap({100, 200});
    EXPECT_EQ(Trace(3), "PR.");
    EXPECT_EQ(input.PointerPosition(), (Vec2{100, 200}));
}

// The move joins the first press in frame one, the release waits for frame two, and the second
// press and release take frames three and four.
TEST_F(InputTest, QueuedEventsKeepTheirOrderAcrossFrames) {
    input.InjectPointerDown({0, 0});
    input.InjectPointerMove({10, 0});
    input.InjectPointerUp({10, 0});
    input.InjectPointerDown({50, 50});
    input.InjectPointerUp({50, 50});
    EXPECT_EQ(Trace(5), "PRPR.");
    EXPECT_EQ(input.primary().pressPosition, (Vec2{50, 50}));
    EXPECT_EQ(input.queuedEvents(), 0u);
}

// Two moves in one frame add up: from (100, 100) to (130, 90) is a delta of (30, -10). A frame
// without moves resets it to zero.
TEST_F(InputTest, MovesReportTheirDeltaAndAHeldPointerStaysHeld) {
    input.InjectPointerDown({100, 100});
    Frames(1);
    input.InjectPointerMove({110, 100});
    input.InjectPointerMove({130, 90});
    Frames(1);
    EXPECT_TRUE(input.PointerHeld());
    EXPECT_FALSE(input.PointerPressed());
    EXPECT_EQ(input.primary().delta, (Vec2{30, -10}));
    Frames(1);
    EXPECT_EQ(input.primary().delta, (Vec2{0, 0}));
}

// The sink counts y from the top of the 1920 pixel screen, so 1900 becomes 1920 - 1900 = 20.
// Injected positions are not turned.
TEST_F(InputTest, TheDisplaysPixelsAreTurnedYUp) {
    EventSink& sink = input;
    sink.OnPointerDown(0, {100, 1900});
    Frames(1);
    EXPECT_EQ(input.PointerPosition(), (Vec2{100, 20}));
}

TEST_F(InputTest, FingersAreMorePointers) {
    EventSink& sink = input;
    sink.OnPointerDown(1, {10, 1920});
    sink.OnPointerDown(2, {20, 1920});
    Frames(1);
    EXPECT_EQ(input.touchCount(), 2);
    ASSERT_TRUE(input.FindPointer(2));
    EXPECT_TRUE(input.FindPointer(2)->pressed);
    EXPECT_FALSE(input.PointerHeld()) << "the mouse did nothing";
    // A lifted finger already leaves the count in the frame that reports its release.
    sink.OnPointerUp(1, {10, 1920});
    Frames(1);
    EXPECT_EQ(input.touchCount(), 1);
}

TEST_F(InputTest, KeysGoDownAndUpInSeparateFramesAndRepeatsChangeNothing) {
    EventSink& sink = input;
    sink.OnKeyDown(Key::Escape, false);
    // The repeat is neither a second press nor a delay for the release, which still comes in the
    // next frame.
    sink.OnKeyDown(Key::Escape, true);
    sink.OnKeyUp(Key::Escape);
    Frames(1);
    EXPECT_TRUE(input.GetKeyDown(Key::Escape));
    EXPECT_TRUE(input.GetKey(Key::Escape));
    EXPECT_TRUE(input.AnyKeyDown());
    Frames(1);
    EXPECT_FALSE(input.GetKeyDown(Key::Escape));
    EXPECT_TRUE(input.GetKeyUp(Key::Escape));
    EXPECT_FALSE(input.GetKey(Key::Escape));
    Frames(1);
    EXPECT_FALSE(input.GetKeyUp(Key::Escape));
}

TEST_F(InputTest, HeldKeysStayHeldUntilReleased) {
    input.InjectKey(Key::Backspace, true);
    Frames(3);
    EXPECT_TRUE(input.GetKey(Key::Backspace));
    EXPECT_FALSE(input.GetKeyDown(Key::Backspace));
    input.InjectKey(Key::Backspace, false);
    Frames(1);
    EXPECT_TRUE(input.GetKeyUp(Key::Backspace));
}

TEST_F(InputTest, TypedTextLastsOneFrame) {
    // Texts typed before the same frame are joined in order, multi-byte characters included.
    input.InjectText("ñ");
    input.InjectText("a");
    Frames(1);
    EXPECT_EQ(input.text(), "ña");
    Frames(1);
    EXPECT_EQ(input.text(), "");
}

TEST_F(InputTest, FocusAndQuitReachTheRuntimeAtTheFrameStart) {
    rt.CreateElement("Probe").AddComponent<testing_support::Probe>(journal, "p");
    Frames(1);
    EventSink& sink = input;
    sink.OnFocusChanged(false);
    EXPECT_TRUE(rt.applicationFocused()) << "nothing happens between frames";
    Frames(1);
    EXPECT_FALSE(rt.applicationFocused());
    EXPECT_EQ(journal.back(), "p.Focus0");
    // What was held when the app went away is let go.
    input.InjectPointerDown({5, 5});
    input.InjectKey(Key::Space, true);
    // The press, the key and the regained focus are handled in one frame, so the pointer and the
    // key are down before focus is lost again.
    sink.OnFocusChanged(true);
    Frames(1);
    ASSERT_TRUE(input.PointerHeld());
    sink.OnFocusChanged(false);
    Frames(1);
    EXPECT_TRUE(input.PointerReleased());
    EXPECT_TRUE(input.GetKeyUp(Key::Space));
    EXPECT_FALSE(input.GetKey(Key::Space));
    sink.OnQuitRequested();
    Frames(1);
    EXPECT_TRUE(rt.quitRequested());
}

TEST(InputKeys, LettersAndDigitsByCharacter) {
    EXPECT_EQ(LetterKey('a'), Key::A);
    EXPECT_EQ(LetterKey('Z'), Key::Z);
    EXPECT_EQ(LetterKey('1'), Key::Unknown);
    EXPECT_EQ(DigitKey(7), Key::Digit7);
    EXPECT_EQ(DigitKey(10), Key::Unknown);
}

}  // namespace
