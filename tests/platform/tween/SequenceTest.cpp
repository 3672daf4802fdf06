// Sequences: event order at boundaries, intervals, ownership, loops, nesting, complete and kill.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenFixture.h"
#include "platform/core/Errors.h"

namespace platform::testing {
namespace {

using ::testing::ElementsAre;

class SequenceFixture : public TweenFixture {
protected:
    // A child tween on a throwaway value that reports its start and completion.
    TweenHandle Child(const std::string& name, float duration) {
        // The getter is constant and the setter discards its value, so children cannot affect each
        // other and only the order of their events is observed.
        return tweens.To<float>([] { return 0.0f; }, [](float) {}, 1.0f, duration)
            .OnStart(Record(name + " start"))
            .OnComplete(Record(name + " complete"));
    }
};

enum class Drive { ManyFrames, OneFrame, Complete };

class SequenceOrder : public SequenceFixture, public ::testing::WithParamInterface<Drive> {};

// However the time passes — frame by frame, all in one frame, or by completing — the events
// come out in time order, ties in the order they were added.
TEST_P(SequenceOrder, AppendJoinInsertBoundaries) {
    // With 0.01 s units the whole timeline fits in one 1/60 s frame.
    const float u = GetParam() == Drive::OneFrame ? 0.01f : 1.0f;
    Sequence seq = tweens.CreateSequence();
    seq.OnStart(Record("seq start")).OnComplete(Record("seq complete"));
    // Join starts B together with A but does not pull the end back, so C is appended at 0.5 and
    // not at 0.25. D and cb1 go to absolute times and leave the place for the next append alone.
    seq.Append(Child("A", 0.5f * u))                // [0, .5]
        .Join(Child("B", 0.25f * u))                // [0, .25]
        .Append(Child("C", 0.25f * u))              // [.5, .75]
        .InsertCallback(0.5f * u, Record("cb1"))    // .5
        .AppendCallback(Record("cb2"))              // .75
        .Insert(0.25f * u, Child("D", 0.25f * u));  // [.25, .5]
    EXPECT_NEAR(seq.Duration(), 0.75f * u, 1e-6f);

    if (GetParam() == Drive::Complete) {
        seq.Complete();
    } else {
        Frames(60);
    }
    // At 0.5 four events tie and follow the order of adding: A, C, cb1, then D, which was added
    // last. B completes before D starts at 0.25 for the same reason.
    EXPECT_THAT(events, ElementsAre("seq start", "A start", "B start", "B complete", "D start",
                                    "A complete", "C start", "cb1", "D complete", "C complete",
                                    "cb2", "seq complete"));
    EXPECT_FALSE(seq.IsActive());
}

INSTANTIATE_TEST_SUITE_P(Drives, SequenceOrder,
                         ::testing::Values(Drive::ManyFrames, Drive::OneFrame, Drive::Complete));

TEST_F(SequenceFixture, AppendedTweenReadsItsStartWhenItsTurnComes) {
    // Both tweens are built while x is 0. Had the second read its start then, it would be at 3 *
    // 10/15 = 2 after 40 frames; reading it at 0.5 s gives 1 + 2 * 10/15, about 2.33.
    Sequence seq = tweens.CreateSequence();
    seq.Append(TweenX(1.0f, 0.5f)).Append(TweenX(3.0f, 0.25f));
    Frames(15);
    EXPECT_NEAR(x, 0.5f, 1e-4f);
    Frames(25);  // 10 of the second tween's 15 frames, from 1 (where the first ended)
    EXPECT_NEAR(x, 1.0f + 2.0f * (10.0f / 15.0f), 1e-4f);
    Frames(5);
    EXPECT_EQ(x, 3.0f);
}

TEST_F(SequenceFixture, IntervalsShiftTheTimeline) {
    Sequence seq = tweens.CreateSequence();
    seq.Append(Child("A", 0.25f)).AppendInterval(0.25f).Append(Child("B", 0.25f));
    // Prepending shifts what is already placed: A moves from 0 to 0.5 and B from 0.5 to 1.0, which
    // are frames 30 and 60. The counts below stop one frame short of each and then step onto it.
    seq.PrependInterval(0.5f);
    EXPECT_FLOAT_EQ(seq.Duration(), 1.25f);
    Frames(29);
    EXPECT_TRUE(events.empty());
    Frames(1);
    EXPECT_THAT(events, ElementsAre("A start"));
    Frames(29);  // B waits out the interval after A
    EXPECT_THAT(events, ElementsAre("A start", "A complete"));
    Frames(1);
    EXPECT_THAT(events, ElementsAre("A start", "A complete", "B start"));
}

TEST_F(SequenceFixture, InsertsBeyondTheEndExtendIt) {
    Sequence seq = tweens.CreateSequence();
    // B runs over [1, 1.5], so the callback at 2 sets the duration.
    seq.Append(Child("A", 0.25f))
        .InsertCallback(2.0f, Record("late"))
        .Insert(1.0f, Child("B", 0.5f));
    EXPECT_FLOAT_EQ(seq.Duration(), 2.0f);
    // Join follows the last tween added, not the callback.
    seq.Join(Child("C", 0.1f));
    // Exactly 1 s: B and C both start there. Had C joined the callback, it would wait until 2 and
    // its start would be absent.
    Frames(60);
    EXPECT_THAT(events, ElementsAre("A start", "A complete", "B start", "C start"));
}

TEST_F(SequenceFixture, ChildDelayAndLoopsArePartOfItsSpan) {
    Sequence seq = tweens.CreateSequence();
    // The delay counts once and the loops twice: 0.25 + 2 * 0.25 = 0.75, and B brings the total to
    // 1. A delay repeated for each loop would give 1.25. A therefore starts on frame 15 and hands
    // over to B on frame 45.
    seq.Append(Child("A", 0.25f).SetDelay(0.25f).SetLoops(2)).Append(Child("B", 0.25f));
    EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
    Frames(14);
    EXPECT_TRUE(events.empty());
    Frames(1);
    EXPECT_THAT(events, ElementsAre("A start"));
    Frames(30);
    EXPECT_THAT(events, ElementsAre("A start", "A complete", "B start"));
}

TEST_F(SequenceFixture, OwnedTweenOnlyMovesWithItsSequence) {
    TweenHandle t = TweenX(1.0f, 1.0f);
    // Appending moves the tween under the sequence. The active count covers top-level entries, so
    // it is 1 here and not 2.
    Sequence seq = tweens.CreateSequence().Append(t);
    EXPECT_EQ(tweens.ActiveCount(), 1);
    seq.Pause();
    Frames(30);
    EXPECT_EQ(x, 0.0f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    // The sequence has laid out its timeline from the child's span, so the child can no longer be
    // ended or retimed through its own handle. Reading its state still works, and IsPlaying
    // follows the sequence.
    EXPECT_THROW(t.Kill(), InvalidOperationError);
    EXPECT_THROW(t.Complete(), InvalidOperationError);
    EXPECT_THROW(t.SetDelay(1.0f), InvalidOperationError);
    EXPECT_THROW(t.SetLoops(2), InvalidOperationError);
    seq.Play();
    Frames(30);
    EXPECT_NEAR(x, 0.5f, 1e-4f);
    EXPECT_TRUE(t.IsPlaying());
}

TEST_F(SequenceFixture, KillingTheSequenceKillsItsChildren) {
    TweenHandle a = Watch(TweenX(1.0f, 1.0f), "a");
    TweenHandle b = Watch(TweenY(1.0f, 1.0f), "b");
    Sequence seq = Watch(tweens.CreateSequence(), "seq").Append(a).Append(b);
    Frames(30);
    seq.Kill();
    Frames(60);
    EXPECT_NEAR(x, 0.5f, 1e-4f);
    EXPECT_EQ(y, 0.0f);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    // The second child had not begun, so it reports a kill without a start. Children are killed in
    // the order they were added, before the sequence reports its own kill.
    EXPECT_THAT(events, ElementsAre("seq start", "a start", "a kill", "b kill", "seq kill"));
}

TEST_F(SequenceFixture, CompletingRunsTheRestInOrder) {
    Sequence seq = tweens.CreateSequence();
    seq.Append(Watch(TweenX(1.0f, 0.5f), "x"))
        .AppendCallback(Record("cb"))
        .Append(Watch(TweenY(2.0f, 0.5f), "y"))
        .InsertCallback(0.1f, Record("early"));
    // At 0.2 s the callback at 0.1 has already fired, so completing must not fire it again.
    Frames(12);
    seq.Complete();
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 2.0f);
    // Completing crosses the rest of the timeline in order, including the start of y, and kills
    // the children only after the last event. The sequence is not watched, so it adds no events
    // here.
    EXPECT_THAT(events, ElementsAre("x start", "early", "x complete", "cb", "y start", "y complete",
                                    "x kill", "y kill"));
}

// One sequence loop lasts 1 s, so a case's frame count divided by 60 gives the loop and the
// position in it, and the expected value is twice that position.
struct SequenceLoopCase {
    LoopType type;
    int loops;
    int frames;
    float expected;
    int callbacks;  // the sequence's callback fires on forward loops only
};

class SequenceLoops : public SequenceFixture,
                      public ::testing::WithParamInterface<SequenceLoopCase> {};

// Yoyo at 105 frames is 1.75 s: 0.75 into the backward loop, at position 0.25, so x is 0.5. At 135
// frames the third loop runs forward and reaches the callback at 0.25 again, making two calls.
// Incremental at 75 frames gives the same 0.5 as Restart: the children's values are not offset by
// the sequence's loops.
INSTANTIATE_TEST_SUITE_P(Cases, SequenceLoops,
                         ::testing::Values(SequenceLoopCase{LoopType::Restart, 2, 45, 1.5f, 1},
                                           SequenceLoopCase{LoopType::Restart, 2, 75, 0.5f, 2},
                                           SequenceLoopCase{LoopType::Restart, 2, 120, 2.0f, 2},
                                           SequenceLoopCase{LoopType::Yoyo, 2, 75, 1.5f, 1},
                                           SequenceLoopCase{LoopType::Yoyo, 2, 105, 0.5f, 1},
                                           SequenceLoopCase{LoopType::Yoyo, 2, 120, 0.0f, 1},
                                           SequenceLoopCase{LoopType::Yoyo, 3, 135, 0.5f, 2},
                                           SequenceLoopCase{LoopType::Incremental, 2, 75, 0.5f,
                                                            2}));

// Two tweens on the same value: x 0→1 in [0, .5], then 1→2 in [.5, 1]. Rewinding must leave x
// with the first one's start, and playing back must hand x from the second to the first.
TEST_P(SequenceLoops, ChildrenRewindInOrder) {
    const SequenceLoopCase& c = GetParam();
    int callbacks = 0;
    Sequence seq = tweens.CreateSequence();
    seq.Append(TweenX(1.0f, 0.5f))
        .Append(TweenX(2.0f, 0.5f))
        .InsertCallback(0.25f, [&] { ++callbacks; })
        .SetLoops(c.loops, c.type);
    Frames(c.frames);
    EXPECT_NEAR(x, c.expected, 1e-4f);
    EXPECT_EQ(callbacks, c.callbacks);
}

TEST_F(SequenceFixture, RestartLoopRewindsSharedValueToTheFirstStart) {
    Sequence seq = tweens.CreateSequence();
    seq.AppendInterval(0.25f).Append(TweenX(1.0f, 0.5f)).Append(TweenX(2.0f, 0.5f)).SetLoops(2);
    // A loop lasts 1.25 s, or 75 frames. Five frames into the next one no tween has its turn yet,
    // so x can be 0 only if the rewind put it back. Undoing the first tween before the second
    // would leave x at 1, the second one's start.
    Frames(75 + 5);  // the second loop, still in its opening interval
    EXPECT_EQ(x, 0.0f);
}

TEST_F(SequenceFixture, PlayingBackHandsTheValueToTheEarlierTweenWithinOneFrame) {
    // The hand-over at 0.505 s falls inside a frame, so that frame positions both tweens.
    Sequence seq = tweens.CreateSequence();
    seq.Append(TweenX(1.0f, 0.505f)).Append(TweenX(2.0f, 0.5f)).SetLoops(2, LoopType::Yoyo);
    Frames(91);
    // Two loops last 2.01 s, so the backward position at frame 91 is 2.01 - 1.51667 = 0.49333,
    // inside the first tween. One frame earlier it was 0.51, inside the second. The first must be
    // set last, or x would stay at 1, where the second tween begins.
    const float position = 2.0f * 1.005f - 91.0f / 60.0f;
    EXPECT_NEAR(x, position / 0.505f, 1e-4f);
}

TEST_F(SequenceFixture, EndlessZeroLengthSequenceRunsOneLoopPerFrame) {
    int calls = 0;
    // A loop of no length uses up no time, so looping until the frame's time is spent would never
    // end. One loop per frame is the rule, hence three calls in three frames.
    tweens.CreateSequence().AppendCallback([&] { ++calls; }).SetLoops(-1);
    Frames(3);
    EXPECT_EQ(calls, 3);
}

enum class Scale { Spread, OneFrame };

class NestedSequence : public SequenceFixture, public ::testing::WithParamInterface<Scale> {};

TEST_P(NestedSequence, InnerEventsKeepTimeOrderWithTheOuterOnes) {
    const float u = GetParam() == Scale::OneFrame ? 0.01f : 1.0f;
    Sequence inner = tweens.CreateSequence();
    // The outer callback at 0 takes no time, so this sequence is placed at 0 in the outer one. Its
    // two events lie on either side of "outer .2", so it cannot be run through in one go before
    // the outer events, even when everything falls in a single frame.
    inner.InsertCallback(0.0f, Record("inner 0")).InsertCallback(0.25f * u, Record("inner .25"));
    Sequence outer = tweens.CreateSequence();
    outer.AppendCallback(Record("outer 0"))
        .Append(inner)
        .InsertCallback(0.25f * u, Record("outer .25"))
        .InsertCallback(0.2f * u, Record("outer .2"));
    Frames(30);
    // The tie at 0.25 goes to the inner sequence, which was appended before "outer .25" was
    // inserted.
    EXPECT_THAT(events, ElementsAre("outer 0", "inner 0", "outer .2", "inner .25", "outer .25"));
    EXPECT_FALSE(inner.IsActive());
}

INSTANTIATE_TEST_SUITE_P(Scales, NestedSequence, ::testing::Values(Scale::Spread, Scale::OneFrame));

TEST_F(SequenceFixture, CallbackKillingItsSequenceStopsTheRestOfTheFrame) {
    Sequence seq = tweens.CreateSequence();
    seq.AppendCallback(Record("first"))
        .AppendCallback([&] { seq.Kill(); })
        .AppendCallback(Record("after"))
        .Append(Child("A", 0.0f));
    Frames(3);
    EXPECT_THAT(events, ElementsAre("first"));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceFixture, RestartFromAChildCallbackReplaysTheChildToo) {
    Sequence seq = tweens.CreateSequence();
    bool restarted = false;
    seq.Append(Watch(TweenX(1.0f, 0.5f), "x").OnStepComplete([&] {
           if (!restarted) {
               restarted = true;
               // Runs while the sequence is still advancing this very child, at frame 30. The flag
               // limits it to one restart; otherwise the sequence would never get past x.
               seq.Restart();
           }
       }))
        .Append(TweenY(1.0f, 0.5f));
    Frames(30 + 15);
    EXPECT_NEAR(x, 0.5f, 1e-4f);  // replaying, not left behind as completed
    Frames(15);
    // The step callback comes before completion, so the first pass reports a start but no "x
    // complete". Only the replay, ending at frame 60, completes.
    EXPECT_THAT(events, ElementsAre("x start", "x start", "x complete"));
    Frames(30);
    EXPECT_EQ(y, 1.0f);
}

TEST_F(SequenceFixture, BuildMistakesThrow) {
    Sequence started = tweens.CreateSequence().Append(Child("A", 1.0f));
    // One tick starts the sequence, and from then on its timeline is closed to additions.
    Frames(1);
    EXPECT_THROW(started.Append(Child("B", 1.0f)), InvalidOperationError);
    EXPECT_THROW(started.AppendInterval(1.0f), InvalidOperationError);

    Sequence fresh = tweens.CreateSequence();
    // An endless child has no finite span to place the next item after. Bad values like this one
    // raise invalid_argument, while a valid call made in the wrong state raises
    // InvalidOperationError.
    EXPECT_THROW(fresh.Append(Child("C", 1.0f).SetLoops(-1)), std::invalid_argument);
    EXPECT_THROW(fresh.Append(fresh), std::invalid_argument);
    EXPECT_THROW(fresh.Append(TweenHandle()), std::invalid_argument);
    EXPECT_THROW(fresh.AppendInterval(-1.0f), std::invalid_argument);

    TweenHandle owned = Child("D", 1.0f);
    tweens.CreateSequence().Append(owned);
    // A tween has at most one owner, so a second sequence cannot take it.
    EXPECT_THROW(fresh.Append(owned), InvalidOperationError);

    Sequence nested = tweens.CreateSequence();
    fresh.Append(nested);
    // Extending a nested sequence would change a span its owner has already laid out.
    EXPECT_THROW(nested.AppendCallback([] {}), InvalidOperationError);

    TweenHandle running = Child("E", 1.0f);
    Frames(1);
    Sequence later = tweens.CreateSequence();
    // A tween that has already ticked on its own cannot be adopted either; it must be appended
    // before its first frame.
    EXPECT_THROW(later.Append(running), InvalidOperationError);
}

}  // namespace
}  // namespace platform::testing
