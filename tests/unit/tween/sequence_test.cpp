/*
 * Builds sequences from tweens, intervals and callbacks and checks where each part lands on the
 * shared timeline. The fixture adds a tween system and one element to the runtime; a test chains
 * its sequence together, advances the runtime with Run or Step, then compares the element's
 * position or the journal with hand-computed times. Time passes only in those calls, so whatever
 * is built between them starts from the same moment. Later tests end sequences early, through a
 * kill, a destroyed element or a destroyed target, and check that no callback follows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/tween/element_tweens.h"
#include "platform/tween/tween.h"
#include "support/runtime_fixture.h"

using engine::Element;
using engine::LoopType;
using engine::Sequence;
using engine::Tween;
using Journal = std::vector<std::string>;

class Sequences : public testing_support::RuntimeTest {
protected:
    // The base class is constructed first, so rt is alive when both references are bound to
    // objects that it hands out.
    Sequences() : tweens(rt.AddSubsystem<engine::TweenSystem>()), e(rt.CreateElement("e")) {}

    // Rounding matters because 0.3 / 0.1 is slightly below 3 in binary, and a plain cast would run
    // two frames instead of three.
    void Run(double seconds) { rt.RunFrames(static_cast<int>(std::lround(seconds / 0.1)), 0.1f); }
    float X() const { return e.transform().localPosition.x; }
    float Y() const { return e.transform().localPosition.y; }

    // Notes "what@time" with the game time rounded to a tenth.
    std::function<void()> Note(std::string what) {
        // The label is copied into the callback, but the clock is read when the callback runs, so
        // the entry shows when it fired and not when it was built.
        return [this, what] {
            char at[32];
            // One decimal hides the small error that builds up from adding 0.1f frame after frame.
            std::snprintf(at, sizeof at, "@%.1f", rt.clock().time);
            journal.push_back(what + at);
        };
    }

    engine::TweenSystem& tweens;
    Element& e;
};

TEST_F(Sequences, AStartDelayOnALoopingSequencePausesAtTheStartOfEveryCycle) {
    Sequence s = engine::NewSequence();
    // The delay belongs to the cycle, which makes a cycle 2 s long. At 5.3 s the third cycle is
    // 1.3 s old, so the move is 0.3 s in and x is 3.
    s.Append(engine::DoLocalMoveX(e, 10, 1)).SetDelay(1).SetLoops(-1);
    struct Sample {
        double at;
        float x;
    };
    // Each cycle: one second holding the start, one second moving.
    const Sample samples[] = {{0.5, 0}, {1.5, 5}, {1.9, 9}, {2.5, 0}, {3.5, 5}, {4.5, 0}, {5.3, 3}, {5.9, 9}};
    double now = 0;
    for (const Sample& sample : samples) {
        // Run takes a length and not a point in time, so the samples must be in ascending order.
        Run(sample.at - now);
        now = sample.at;
        SCOPED_TRACE(sample.at);
        EXPECT_NEAR(X(), sample.x, 1e-3);
    }
    EXPECT_TRUE(s.IsActive());
}

TEST_F(Sequences, TheLoadingTipCycleRunsOncePerLoop) {
    int shown = 0;
    Sequence tips = engine::NewSequence();
    // One cycle is 1 s of delay, a jump to 1080, 0.5 s sliding in, 1.5 s resting on 0 and 0.5 s
    // sliding out, 3.5 s in all. The resting part is a move from 0 to 0, which works as an
    // interval.
    tips.Append(engine::DoLocalMoveX(e, 1080, 0))
        .Append(engine::DoLocalMoveX(e, 0, 0.5f))
        .Append(engine::DoLocalMoveX(e, 0, 1.5f))
        .Append(engine::DoLocalMoveX(e, -1080, 0.5f).OnComplete([&] { ++shown; }))
        .SetDelay(1)
        .SetLoops(-1);
    // Endless loops have no last cycle, so the total length is infinite even though one cycle is
    // 3.5 s.
    EXPECT_DOUBLE_EQ(tips.Duration(), INFINITY);
    Run(1.2);
    // At 1.2 s the slide is 0.2 s into its 0.5 s, so x is 1080 - 432 = 648.
    EXPECT_NEAR(X(), 1080 - 1080 * 0.2f / 0.5f, 1e-2);
    Run(1.8);
    EXPECT_NEAR(X(), 0, 1e-3);
    Run(0.3);
    EXPECT_NEAR(X(), -1080 * 0.6f, 1e-2);
    // This brings the total to 10.5 s, exactly the end of the third cycle, so the third completion
    // must already have fired.
    Run(0.2 + 3.5 + 3.5);  // three cycles of 3.5 s
    EXPECT_EQ(shown, 3);
    Run(1.3);
    EXPECT_NEAR(X(), 1080 - 1080 * 0.3f / 0.5f, 1e-2);  // in the fourth cycle, the tip slides in again
}

TEST_F(Sequences, AppendJoinInsertIntervalsAndCallbacksLandOnTheirTimes) {
    Element& a = rt.CreateElement("a");
    // All parts move the same x to the same end; only the order and times of their "+" and "-"
    // entries are checked here.
    auto part = [&](const char* name, float duration) {
        return engine::DoLocalMoveX(a, 1, duration).OnStart(Note(std::string(name) + "+")).OnComplete(Note(std::string(name) + "-"));
    };
    Sequence s = engine::NewSequence();
    // Without the delay, A runs 0 to 1 and B, joined to it, 0 to 2. The interval is appended after
    // the longer of the two and ends at 2.5, where the callback and C follow. D is inserted at 0.5
    // and moves nothing else.
    s.Append(part("A", 1))
        .Join(part("B", 2))
        .AppendInterval(0.5f)
        .AppendCallback(Note("call"))
        .Append(part("C", 1))
        .Insert(0.5f, part("D", 1))
        .InsertCallback(1.2f, Note("inserted"))
        .SetDelay(1)
        .OnStart(Note("seq+"))
        .OnComplete(Note("seq-"));
    // The timeline ends with C at 3.5, and the delay of 1 is counted on top.
    EXPECT_DOUBLE_EQ(s.Duration(), 4.5);
    Run(6);
    // The sequence's own start fires on the first frame, before the delay has run out. The other
    // times are timeline positions plus 1, such as 1.2 + 1 = 2.2 for the inserted callback.
    EXPECT_EQ(journal, (Journal{"seq+@0.1", "A+@1.0", "B+@1.0", "D+@1.5", "A-@2.0", "inserted@2.2", "D-@2.5",
                                "B-@3.0", "call@3.5", "C+@3.5", "C-@4.5", "seq-@4.5"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, ATweensOwnDelayIsPartOfItsPlaceInTheSequence) {
    Sequence s = engine::NewSequence();
    s.Append(engine::DoLocalMoveX(e, 10, 1).SetDelay(0.5f)).AppendCallback(Note("after"));
    EXPECT_DOUBLE_EQ(s.Duration(), 1.5);
    Run(0.4);
    EXPECT_FLOAT_EQ(X(), 0);
    Run(0.6);
    // At 1.0 s the 0.5 s delay is over and half of the move is done.
    EXPECT_NEAR(X(), 5, 1e-3);
    Run(1);
    EXPECT_EQ(journal, (Journal{"after@1.5"}));
}

TEST_F(Sequences, AYoyoPlaysTheTimelineBackwardsAndPassesCallbacksBothWays) {
    Sequence s = engine::NewSequence();
    s.Append(engine::DoLocalMoveX(e, 10, 1))
        .AppendCallback(Note("middle"))
        .Append(engine::DoLocalMoveY(e, 10, 1))
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete(Note("done"));
    // The second cycle mirrors the first around 2 s, so 2.5 s shows the same state as 1.5 s, and
    // 3.5 s the same as 0.5 s.
    Run(1.5);
    EXPECT_FLOAT_EQ(X(), 10);
    EXPECT_NEAR(Y(), 5, 1e-3);
    Run(1);
    EXPECT_FLOAT_EQ(X(), 10);
    EXPECT_NEAR(Y(), 5, 1e-3);
    Run(1);
    EXPECT_NEAR(X(), 5, 1e-3);
    EXPECT_FLOAT_EQ(Y(), 0);
    Run(1);
    EXPECT_FLOAT_EQ(X(), 0);
    // The callback sits at 1 s of the timeline. The way back covers 2 s to 4 s and passes it at 4
    // - 1 = 3 s.
    EXPECT_EQ(journal, (Journal{"middle@1.0", "middle@3.0", "done@4.0"}));
}

TEST_F(Sequences, ARestartRewindsToTheStartValuesAndNestedCompletionsRepeat) {
    int nested = 0, loops = 0;
    Sequence s = engine::NewSequence();
    s.Append(engine::DoLocalMoveX(e, 10, 1).OnComplete([&] { ++nested; }))
        .Append(engine::DoLocalMoveY(e, 10, 1))
        .SetLoops(3)
        .OnStart([&] { ++loops; })
        .OnComplete(Note("done"));
    // A cycle takes 2 s, so this is 0.5 s into the second one: x is half way again and y has not
    // started.
    Run(2.5);
    EXPECT_NEAR(X(), 5, 1e-3);
    EXPECT_FLOAT_EQ(Y(), 0);  // back at the start, not left at 10
    Run(3.5);
    EXPECT_EQ(nested, 3);
    // The nested completion repeats with each of the three cycles, while the sequence's own start
    // counts once for the whole run.
    EXPECT_EQ(loops, 1);
    EXPECT_FLOAT_EQ(X(), 10);
    EXPECT_FLOAT_EQ(Y(), 10);
    EXPECT_EQ(journal, (Journal{"done@6.0"}));
}

TEST_F(Sequences, OneLongFramePlaysEverythingItPassesInOrder) {
    Sequence s = engine::NewSequence();
    s.Append(engine::DoLocalMoveX(e, 10, 1).OnComplete(Note("first")))
        .Append(engine::DoLocalMoveX(e, 20, 1).OnComplete(Note("second")))
        .AppendCallback(Note("call"))
        .Append(engine::DoLocalMoveX(e, 5, 1).OnComplete(Note("third")));
    // A single 1.5 s frame finishes the first move and gives the remaining 0.5 s to the second,
    // which runs from 10 to 20 and reaches 15.
    rt.Step(1.5f);
    EXPECT_NEAR(X(), 15, 1e-3);  // the second move started where the first one ended
    rt.Step(10);
    EXPECT_FLOAT_EQ(X(), 5);
    // Callbacks see the clock of the frame that passes them, so three different timeline positions
    // share the time 11.5; their order still follows the timeline.
    EXPECT_EQ(journal, (Journal{"first@1.5", "second@11.5", "call@11.5", "third@11.5"}));
}

TEST_F(Sequences, ZeroLengthStepsHappenAtTheirPlace) {
    Sequence s = engine::NewSequence();
    s.AppendInterval(1).Append(engine::DoLocalMoveX(e, 50, 0)).AppendInterval(1).Append(engine::DoLocalMoveX(e, 0, 0));
    // The checks at 0.9, 1.1 and 2.1 s lie just beside the jumps at 1 s and 2 s, so rounding in
    // the frame times cannot decide the result.
    Run(0.9);
    EXPECT_FLOAT_EQ(X(), 0);
    Run(0.2);
    EXPECT_FLOAT_EQ(X(), 50);
    Run(1);
    EXPECT_FLOAT_EQ(X(), 0);
    EXPECT_FALSE(s.IsActive());

    int calls = 0;
    Sequence onlyCallbacks = engine::NewSequence();
    // A cycle without length uses up no time, so repeating it endlessly would never get to the end
    // of a frame.
    onlyCallbacks.AppendCallback([&] { ++calls; }).AppendCallback([&] { ++calls; }).SetLoops(-1);
    Run(1);
    EXPECT_EQ(calls, 2);  // an empty timeline plays once, however it loops
    EXPECT_FALSE(onlyCallbacks.IsActive());
}

TEST_F(Sequences, KillingFromACallbackStopsTheRest) {
    Sequence s;
    s = engine::NewSequence();
    // The callback holds the handle by reference, so s has to stay in scope while the sequence can
    // still run.
    s.Append(engine::DoLocalMoveX(e, 10, 1))
        .AppendCallback([&] { s.Kill(); })
        .AppendCallback(Note("never"))
        .Append(engine::DoLocalMoveY(e, 10, 1).OnStart(Note("never")))
        .OnComplete(Note("never"));
    // The frame is longer than the whole timeline, so the kill has to stop the steps that are
    // still due within this same frame.
    rt.Step(5);
    EXPECT_FLOAT_EQ(X(), 10);
    EXPECT_FLOAT_EQ(Y(), 0);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, KillingANestedTweenKillsItsSequence) {
    Tween part = engine::DoLocalMoveX(e, 10, 1);
    Sequence s = engine::NewSequence();
    s.Append(part).OnComplete(Note("never"));
    Run(0.5);
    // The handle still refers to the tween after Append, and killing it half way leaves x at 5.
    part.Kill();
    EXPECT_FALSE(s.IsActive());
    Run(1);
    EXPECT_NEAR(X(), 5, 1e-3);
    EXPECT_TRUE(journal.empty());
}

TEST_F(Sequences, ASequenceDiesSilentlyWithAnElementItAnimates) {
    Element& doomed = rt.CreateElement("doomed");
    Sequence s = engine::NewSequence();
    s.Append(engine::DoLocalMoveX(doomed, 10, 1)).AppendCallback(Note("never")).OnComplete(Note("never"));
    Run(0.5);
    // The callback is due at 1 s, so even a frame that still runs after this call cannot reach it.
    doomed.Destroy();
    Run(2);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(Sequences, ASequenceWithATargetDiesWithItAndIsFoundByIt) {
    Element& popup = rt.CreateElement("popup");
    float value = 0;
    Sequence s = engine::NewSequence();
    // With nullptr the tween is tied to no object, so only the target set on the sequence links it
    // to the popup.
    s.Append(engine::To(nullptr, [&] { return value; }, [&](float v) { value = v; }, 1.f, 1))
        .AppendCallback(Note("never"))
        .SetTarget(popup);
    Sequence other = engine::NewSequence();
    other.AppendInterval(1).SetTarget(popup);
    Run(0.5);
    // Each sequence counts once; the tween nested in the first one is not counted separately.
    EXPECT_EQ(engine::KillTweensOf(popup), 2);

    Sequence again = engine::NewSequence();
    again.AppendInterval(1).AppendCallback(Note("never")).SetTarget(popup);
    popup.Destroy();
    Run(2);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(again.IsActive());
}

TEST_F(Sequences, NestedSequencesKeepTheirOwnLoops) {
    Sequence bob = engine::NewSequence();
    bob.Append(engine::DoAnchorPosY(e, 10, 0.3f)).Append(engine::DoAnchorPosY(e, 0, 0.3f)).SetLoops(3);
    Sequence outer = engine::NewSequence();
    outer.Append(engine::DoScale(e, 1, 0.2f)).Append(bob).AppendCallback(Note("drop"));
    // One round of bob is 0.6 s and its three loops take 1.8 s, which the outer sequence treats as
    // one block after the 0.2 s scale.
    EXPECT_NEAR(outer.Duration(), 0.2 + 1.8, 1e-6);
    Run(0.5);
    EXPECT_NEAR(e.rect().anchoredPosition.y, 10, 1e-3);
    // At 1.1 s bob is 0.9 s old, 0.3 s into its second round, and so at the top again.
    Run(0.6);
    EXPECT_NEAR(e.rect().anchoredPosition.y, 10, 1e-3);
    Run(1);
    EXPECT_FLOAT_EQ(e.rect().anchoredPosition.y, 0);
    EXPECT_EQ(journal, (Journal{"drop@2.0"}));
}

TEST_F(Sequences, OnlyNewTweensGoIntoASequenceAndAStartedOneIsFixed) {
    Tween running = engine::DoLocalMoveX(e, 10, 1);
    Sequence s = engine::NewSequence();
    s.Append(engine::DoLocalMoveY(e, 10, 1));
    Run(0.1);
    // Clearing the log here means that the warnings below can only come from the calls that
    // follow.
    rt.log().ClearCaptured();
    Sequence other = engine::NewSequence();
    other.Append(running);
    EXPECT_TRUE(rt.log().Contains("only a new tween", engine::LogLevel::Warning));
    // The sequence started in the frame above, so both calls are refused with a warning and its
    // length stays 1.
    s.Append(engine::DoScale(e, 2, 1));
    s.SetLoops(4);
    EXPECT_TRUE(rt.log().Contains("cannot be changed once it has started", engine::LogLevel::Warning));
    EXPECT_TRUE(rt.log().Contains("timing of a tween cannot change", engine::LogLevel::Warning));
    EXPECT_DOUBLE_EQ(s.Duration(), 1);
    Run(1);
    EXPECT_FLOAT_EQ(X(), 10);  // the refused tween runs on by itself
    EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, ALaterTweenTakesOverAPropertyFromAnEarlierOne) {
    e.transform().localPosition.y = 2048;
    engine::DoLocalMoveY(e, 0, 0.5f).SetEase(engine::Ease::OutBack);
    Run(0.2);
    engine::DoLocalMoveY(e, 2048, 0.5f);  // the popup closes while it still opens
    // The closing tween starts from wherever the opening one has put the panel on that frame.
    const float from = 2048 * (1 - engine::Evaluate(engine::Ease::OutBack, 0.6f));
    for (int frame = 1; frame <= 5; ++frame) {
        Run(0.1);
        // The closing tween also makes its own first step in that frame, which is why frame 1
        // already expects a fifth of the distance.
        EXPECT_NEAR(Y(), from + (2048 - from) * frame / 5.f, 0.05f);
    }
    EXPECT_FLOAT_EQ(Y(), 2048);
}

TEST_F(Sequences, UnscaledSequencesIgnoreTheTimeScale) {
    Sequence s = engine::NewSequence();
    s.Append(engine::DoLocalMoveX(e, 10, 1)).SetUnscaledTime();
    // Scaled time stands still from here, so x can reach 5 only if the sequence counts the
    // unscaled frame time.
    rt.clock().timeScale = 0;
    Run(0.5);
    EXPECT_NEAR(X(), 5, 1e-3);
}
