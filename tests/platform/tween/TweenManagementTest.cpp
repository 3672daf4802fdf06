// Delayed calls, KillAll by target, IsTweening, and pooling of the records.
#include <gtest/gtest.h>

#include "TweenFixture.h"

namespace platform::testing {
namespace {

using ::testing::ElementsAre;
using TweenManagement = TweenFixture;

// At 1/60 s a frame, 29 frames reach about 0.483 s, so the call is still pending, and frame 30
// reaches 0.5 s and fires it. The 60 extra frames show that a spent call does not repeat.
TEST_F(TweenManagement, DelayedCallFiresOnceAtItsTime) {
    int calls = 0;
    TweenHandle call = tweens.DelayedCall(0.5f, [&] { ++calls; });
    Frames(29);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(call.IsActive());
    Frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(call.IsActive());
    Frames(60);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenManagement, DelayedCallCancelledBeforeItFiresNeverFires) {
    int calls = 0;
    // Only the address of this int matters, as the key that KillAll matches.
    const int owner = 0;
    TweenHandle byHandle = tweens.DelayedCall(0.5f, [&] { ++calls; });
    tweens.DelayedCall(0.5f, [&] { ++calls; }).SetTarget(&owner);
    Frames(20);
    byHandle.Kill();
    // Counts one, because the call killed through its handle is already dead and had no target
    // anyway.
    EXPECT_EQ(tweens.KillAll(&owner), 1);
    Frames(60);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenManagement, DelayedCallCanRunOnRealTime) {
    int calls = 0;
    tweens.DelayedCall(0.25f, [&] { ++calls; }).SetUpdate(true);
    // With the scale at zero only an unscaled call can advance, so 15 frames still add up to 0.25
    // s.
    Time::SetTimeScale(0.0f);
    Frames(15);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenManagement, KillAllByTargetKillsOnlyThatTargetsTweens) {
    // Both ints hold 0, so a match by value instead of by address would wrongly take y as well.
    const int mine = 0;
    const int other = 0;
    Watch(TweenX(1.0f, 1.0f).SetTarget(&mine), "x");
    Watch(TweenY(1.0f, 1.0f).SetTarget(&other), "y");
    Sequence seq = Watch(tweens.CreateSequence(), "seq").SetTarget(&mine);
    seq.AppendInterval(1.0f);
    tweens.DelayedCall(2.0f, Record("call")).SetTarget(&mine);
    Frames(30);
    EXPECT_TRUE(tweens.IsTweening(&mine));
    // The three are the x tween, the sequence and the delayed call. The last has no kill hook, so
    // it leaves no event.
    EXPECT_EQ(tweens.KillAll(&mine), 3);
    EXPECT_FALSE(tweens.IsTweening(&mine));
    EXPECT_TRUE(tweens.IsTweening(&other));
    Frames(60);
    // x stays where the kill at frame 30 left it, while y runs on to its end at frame 60.
    EXPECT_NEAR(x, 0.5f, 1e-4f);
    EXPECT_EQ(y, 1.0f);
    EXPECT_THAT(events, ElementsAre("x start", "y start", "seq start", "x kill", "seq kill",
                                    "y complete", "y kill"));
}

TEST_F(TweenManagement, KillAllCanCompleteFirst) {
    const int mine = 0;
    Watch(TweenX(4.0f, 1.0f).SetTarget(&mine), "x");
    Frames(10);
    // Ten frames bring x to about 0.67, so the 4.0 below comes from the completion, which also
    // reports before the kill.
    EXPECT_EQ(tweens.KillAll(&mine, true), 1);
    EXPECT_EQ(x, 4.0f);
    EXPECT_THAT(events, ElementsAre("x start", "x complete", "x kill"));
}

TEST_F(TweenManagement, KillAllReachesTweensInsideSequences) {
    const int mine = 0;
    TweenHandle inner = TweenX(1.0f, 1.0f).SetTarget(&mine);
    Sequence seq = tweens.CreateSequence().Append(inner);
    EXPECT_TRUE(tweens.IsTweening(&mine));
    // The count is one although the untargeted sequence that holds the tween goes down with it.
    EXPECT_EQ(tweens.KillAll(&mine), 1);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(TweenManagement, KillAllWithACallbackThatKillsTheNextMatch) {
    const int mine = 0;
    TweenHandle second;
    // Captured by reference, so the callback sees the handle assigned on the next line.
    TweenX(1.0f, 1.0f).SetTarget(&mine).OnKill([&] { second.Kill(); });
    second = TweenY(1.0f, 1.0f).SetTarget(&mine);
    TweenX(1.0f, 1.0f).SetTarget(&mine);
    // The first kill takes the second tween with it, so only the first and third are counted.
    EXPECT_EQ(tweens.KillAll(&mine), 2);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenManagement, NullTargetMatchesNothing) {
    TweenX(1.0f, 1.0f);
    EXPECT_FALSE(tweens.IsTweening(nullptr));
    // An explicit null does not match tweens without a target, unlike the call without arguments,
    // which kills everything.
    EXPECT_EQ(tweens.KillAll(nullptr), 0);
    EXPECT_EQ(tweens.ActiveCount(), 1);
}

TEST_F(TweenManagement, KillAllWithoutTargetKillsEverything) {
    TweenX(1.0f, 1.0f);
    tweens.CreateSequence().Append(TweenY(1.0f, 1.0f));
    tweens.DelayedCall(1.0f, Record("call"));
    // The tween inside the sequence is not counted separately: one tween, one sequence and one
    // delayed call make three.
    EXPECT_EQ(tweens.KillAll(), 3);
    Frames(90);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
    EXPECT_TRUE(events.empty());
}

TEST_F(TweenManagement, DeadRecordsArePooled) {
    for (int i = 0; i < 50; ++i) {
        TweenX(1.0f, 0.1f);
        tweens.DelayedCall(0.0f, [] {});
        Frames(1);
        tweens.KillAll();
    }
    // The 50 passes ask for 100 records in all, but no more than two are in use at once, so reuse
    // keeps the pool at two.
    EXPECT_EQ(tweens.PoolSize(), 2u);
}

}  // namespace
}  // namespace platform::testing
