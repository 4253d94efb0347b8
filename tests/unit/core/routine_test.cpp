/*
 * Checks how routines, coroutines owned by a component, start, wait and stop, by driving the
 * runtime frame by frame. A test hands a routine to StartRoutine, which runs it up to its first
 * wait, then calls Frames to let time pass and looks at what the routine left in the log, a frame
 * number or a counter. The expected numbers rest on 120 fixture frames making two seconds at
 * normal time scale.
 */
#include <gtest/gtest.h>

#include "support/runtime_fixture.h"

using engine::Routine;

namespace {
struct Runner : engine::Component {
    std::vector<std::string> log;
    // Stays -1 until the two-second wait has ended, so a test can tell that the routine did not
    // resume.
    int64_t finishedFrame = -1;

    Routine WaitTwoSeconds() {
        log.push_back("begin");
        co_await engine::WaitSeconds(2);
        finishedFrame = runtime().clock().frameCount;
        log.push_back("end");
    }
    Routine Inner() {
        log.push_back("inner");
        co_await engine::NextFrame();
        log.push_back("inner done");
    }
    Routine Outer() {
        co_await Inner();
        log.push_back("outer done");
    }
};
}  // namespace

class Routines : public testing_support::RuntimeTest {
protected:
    Runner& runner = rt.CreateElement("r").AddComponent<Runner>();
};

TEST_F(Routines, WaitSecondsEndsOnTheFirstFrameAtLeastThatLate) {
    Frames(3);
    const int64_t startFrame = rt.clock().frameCount;
    runner.StartRoutine(runner.WaitTwoSeconds());
    EXPECT_EQ(runner.log, (std::vector<std::string>{"begin"}));  // runs up to its first wait at once
    Frames(119);
    EXPECT_EQ(runner.finishedFrame, -1);
    Frames(1);
    EXPECT_EQ(runner.finishedFrame, startFrame + 120);
    EXPECT_EQ(rt.routineCount(), 0u);
}

TEST_F(Routines, NestedRoutineRunsToItsEndFirst) {
    runner.StartRoutine(runner.Outer());
    EXPECT_EQ(runner.log, (std::vector<std::string>{"inner"}));
    // One frame is enough for both: when Inner ends, Outer goes on in the same frame.
    Frames(1);
    EXPECT_EQ(runner.log, (std::vector<std::string>{"inner", "inner done", "outer done"}));
}

TEST_F(Routines, WaitUntilChecksOnLaterFrames) {
    bool go = true;
    int after = 0;
    // The closure must stay a named local: its captures live in the closure object, not in the
    // coroutine frame, so a temporary would leave the routine with dangling references.
    auto routine = [&]() -> Routine {
        co_await engine::WaitUntil([&] { return go; });
        ++after;
    };
    runner.StartRoutine(routine());
    EXPECT_EQ(after, 0);  // never in the frame it began waiting
    go = false;
    Frames(5);
    EXPECT_EQ(after, 0);
    go = true;
    Frames(1);
    EXPECT_EQ(after, 1);
}

TEST_F(Routines, StopWithTheirOwnerWhenDisabledOrDestroyed) {
    struct Cases {
        const char* name;
        std::function<void(Runner&)> stop;
    };
    for (const Cases& c : {Cases{"component disabled", [](Runner& r) { r.SetEnabled(false); }},
                           Cases{"element deactivated", [](Runner& r) { r.element().SetActive(false); }},
                           Cases{"element destroyed", [](Runner& r) { r.element().Destroy(); }}}) {
        SCOPED_TRACE(c.name);
        Runner& r = rt.CreateElement(c.name).AddComponent<Runner>();
        r.StartRoutine(r.WaitTwoSeconds());
        Frames(10);
        c.stop(r);
        Frames(1);
        EXPECT_EQ(rt.routineCount(), 0u);
        // A destroyed element is no longer found by name, which keeps the code below from using r
        // after its component is gone.
        if (rt.Find(c.name)) {
            r.SetEnabled(true);
            r.element().SetActive(true);
            // 11 of the 120 frames have passed, so a routine that was merely paused would finish
            // well within these 200.
            Frames(200);
            EXPECT_EQ(r.finishedFrame, -1);
        }
    }
}

TEST_F(Routines, RoutineThatDisablesItsOwnerStopsSafely) {
    int after = 0;
    auto routine = [&]() -> Routine {
        co_await engine::NextFrame();
        runner.SetEnabled(false);
        co_await engine::NextFrame();
        ++after;
    };
    runner.StartRoutine(routine());
    Frames(5);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(rt.routineCount(), 0u);
}

TEST_F(Routines, StartOnInactiveComponentDoesNothing) {
    runner.SetEnabled(false);
    EXPECT_EQ(runner.StartRoutine(runner.WaitTwoSeconds()), 0u);
    EXPECT_TRUE(runner.log.empty());
}

TEST_F(Routines, GameTimeWaitFollowsTheTimeScale) {
    rt.clock().timeScale = 0.5f;
    // At half speed 120 frames make one game second, so the wait needs 240.
    runner.StartRoutine(runner.WaitTwoSeconds());
    Frames(120);
    EXPECT_EQ(runner.finishedFrame, -1);
    Frames(120);
    EXPECT_NE(runner.finishedFrame, -1);
}
