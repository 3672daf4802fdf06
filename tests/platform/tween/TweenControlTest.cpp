// Playback control, callback order, re-entrant changes from callbacks, and failures.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "TweenFixture.h"
#include "platform/core/Errors.h"

namespace platform::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using TweenControl = TweenFixture;

TEST_F(TweenControl, CallbacksFireInOrderOverLoops) {
    // Two loops of two frames each.
    Watch(TweenX(1.0f, 2.0f / 60.0f), "t")
        .SetLoops(2)
        .OnUpdate(Record("update"))
        .OnStepComplete(Record("step"));
    Frames(6);
    // By frame: start and update; step and update; update; step, update, complete and kill. At a
    // loop's end the step comes before that frame's update, and the two extra frames add nothing.
    EXPECT_THAT(events, ElementsAre("t start", "update", "step", "update", "update", "step",
                                    "update", "t complete", "t kill"));
}

TEST_F(TweenControl, PauseHoldsAndPlayResumes) {
    TweenHandle t = TweenX(1.0f, 1.0f);
    Frames(15);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    // Paused time is not made up later: 60 frames pass in all, but only 30 of them count, so x
    // ends at 0.5.
    Frames(30);
    EXPECT_NEAR(x, 0.25f, 1e-4f);
    t.Play();
    Frames(15);
    EXPECT_NEAR(x, 0.5f, 1e-4f);
}

TEST_F(TweenControl, RestartGoesBackToTheCapturedStart) {
    TweenHandle t = Watch(TweenX(1.0f, 1.0f), "t");
    Frames(30);
    x = 7.0f;  // not the start any more: Restart keeps the start it captured
    t.Restart();
    // Restart writes the start value at once, without waiting for a frame, and the start callback
    // fires again on the replay.
    EXPECT_EQ(x, 0.0f);
    Frames(15);
    EXPECT_NEAR(x, 0.25f, 1e-4f);
    EXPECT_THAT(events, ElementsAre("t start", "t start"));
}

TEST_F(TweenControl, CompleteJumpsToTheEnd) {
    // After 5 frames the tween is still in its 2 s delay. Completing skips the rest of it, yet the
    // start event is still reported before the completion.
    TweenHandle t = Watch(TweenX(3.0f, 1.0f).SetDelay(2.0f), "t");
    Frames(5);
    t.Complete();
    EXPECT_EQ(x, 3.0f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_THAT(events, ElementsAre("t start", "t complete", "t kill"));
}

TEST_F(TweenControl, CompleteOfFiniteLoopsLandsWhereTheLastLoopEnds) {
    // No frame has run, so Complete has to capture the start itself. Two yoyo loops end back at 0;
    // three incremental loops from there add 1 each and end at 3.
    TweenX(1.0f, 0.5f).SetLoops(2, LoopType::Yoyo).Complete();
    EXPECT_EQ(x, 0.0f);
    TweenX(1.0f, 0.5f).SetLoops(3, LoopType::Incremental).Complete();
    EXPECT_EQ(x, 3.0f);
}

TEST_F(TweenControl, CompleteOfEndlessLoopsFinishesTheCurrentLoop) {
    int steps = 0;
    TweenHandle t =
        TweenX(1.0f, 0.5f).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++steps; });
    // 40 frames are 0.667 s, past the first loop's end at 0.5. An endless tween has no last loop,
    // so the one under way is finished; a backward loop ends at 0 and adds the second step.
    Frames(40);  // in the second loop, going back
    t.Complete();
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenControl, KillWithAndWithoutComplete) {
    TweenHandle keep = Watch(TweenX(1.0f, 1.0f), "x");
    TweenHandle finish = Watch(TweenY(1.0f, 1.0f), "y");
    Frames(30);
    // A plain kill leaves the value where it is, while Kill(true) first jumps to the end and
    // reports completion. Both act at once, outside a tick.
    keep.Kill();
    finish.Kill(true);
    EXPECT_NEAR(x, 0.5f, 1e-4f);
    EXPECT_EQ(y, 1.0f);
    Frames(30);
    EXPECT_NEAR(x, 0.5f, 1e-4f);
    EXPECT_FALSE(keep.IsActive());
    EXPECT_FALSE(finish.IsActive());
    EXPECT_THAT(events, ElementsAre("x start", "y start", "x kill", "y complete", "y kill"));
}

TEST_F(TweenControl, WithoutAutoKillACompletedTweenStaysForRestart) {
    TweenHandle t = TweenX(1.0f, 0.5f).SetAutoKill(false);
    Frames(30);
    // With auto-kill off the record stays active after the end, so complete and active hold
    // together and the handle can still restart it.
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsPlaying());
    t.Restart();
    EXPECT_EQ(x, 0.0f);
    Frames(15);
    EXPECT_NEAR(x, 0.5f, 1e-4f);
}

TEST_F(TweenControl, DeadHandlesAreHarmless) {
    TweenHandle t = TweenX(1.0f, 0.1f);
    Frames(10);
    ASSERT_FALSE(t.IsActive());
    // A new tween takes over the pooled record; the old handle must not reach it.
    TweenHandle next = TweenY(1.0f, 1.0f);
    // One record in the pool shows that the new tween reuses the finished one's, so the old handle
    // has to tell itself apart from the new occupant.
    EXPECT_EQ(tweens.PoolSize(), 1u);
    t.SetDelay(3.0f).SetEase(Ease::InBack).Pause();
    t.Kill(true);
    t.Complete();
    t.Restart();
    EXPECT_TRUE(next.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_EQ(t.Elapsed(), 0.0f);
    EXPECT_EQ(t.Target(), nullptr);
    // Had the delay, the ease, the pause or any later call reached the new tween, y would not be
    // at 0.5 here.
    Frames(30);
    EXPECT_NEAR(y, 0.5f, 1e-4f);
    EXPECT_FALSE(TweenHandle().IsActive());
}

TEST_F(TweenControl, HandlesOutliveTheirManager) {
    auto manager = std::make_unique<TweenManager>();
    TweenHandle t =
        manager->To<float>([this] { return x; }, [this](float v) { x = v; }, 1.0f, 1.0f);
    // The handle must notice that its manager is gone before it looks up any record; the later
    // Kill then does nothing.
    manager.reset();
    EXPECT_FALSE(t.IsActive());
    t.Kill();
}

TEST_F(TweenControl, TweenKillsItselfFromItsOwnUpdate) {
    int updates = 0;
    TweenHandle t;
    // The callback still uses what it captured after killing its own tween.
    t = Watch(TweenX(1.0f, 1.0f), "t").OnUpdate([&, label = std::string(64, 'u')] {
        // The kill is reported from inside the callback, so "t kill" stands before the third "u"
        // in the events.
        if (++updates == 3)
            t.Kill();
        // A string of 64 characters normally lives on the heap. If the kill destroyed the running
        // callback, its captured label would be gone by this line.
        events.push_back(label.substr(0, 1));
    });
    Frames(10);
    EXPECT_EQ(updates, 3);
    EXPECT_FALSE(t.IsActive());
    EXPECT_THAT(events, ElementsAre("t start", "u", "u", "t kill", "u"));
}

TEST_F(TweenControl, TweenCompletesItselfFromItsOwnUpdate) {
    TweenHandle t;
    t = Watch(TweenX(1.0f, 1.0f), "t").OnUpdate([&] { t.Complete(); });
    Frames(3);
    EXPECT_EQ(x, 1.0f);
    // Completing from its own update neither repeats the completion nor calls back without end:
    // each event appears once.
    EXPECT_THAT(events, ElementsAre("t start", "t complete", "t kill"));
}

TEST_F(TweenControl, CallbackKillsAnotherTweenBeforeOrAfterItInTheFrame) {
    int earlierSets = 0;
    int laterSets = 0;
    TweenHandle earlier =
        tweens.To<float>([] { return 0.0f; }, [&](float) { ++earlierSets; }, 1.0f, 1.0f);
    TweenHandle later;
    // Tweens tick in the order they were created, so this one runs between the two it kills. Both
    // kills change the set of tweens while the manager is going through it.
    TweenX(1.0f, 1.0f).OnUpdate([&] {
        earlier.Kill();
        later.Kill();
    });
    later = tweens.To<float>([] { return 0.0f; }, [&](float) { ++laterSets; }, 1.0f, 1.0f);
    Frames(5);
    EXPECT_EQ(earlierSets, 1);  // it moved before the killer ran
    EXPECT_EQ(laterSets, 0);    // killed before its turn: never called
    EXPECT_EQ(tweens.ActiveCount(), 1);
}

TEST_F(TweenControl, RestartFromOnCompleteReplays) {
    int completes = 0;
    TweenHandle t;
    t = TweenX(1.0f, 0.25f).OnComplete([&] {
        // Restarting here has to cancel the automatic kill that would follow completion. The third
        // completion does not restart, so the tween ends after 3 * 15 frames.
        if (++completes < 3)
            t.Restart();
    });
    Frames(15 * 3);
    EXPECT_EQ(completes, 3);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(x, 1.0f);
}

TEST_F(TweenControl, TweenCreatedByACallbackMovesFromTheNextTick) {
    TweenHandle child;
    TweenX(1.0f, 1.0f).OnStart([&] { child = TweenY(1.0f, 1.0f); });
    Frames(1);
    EXPECT_TRUE(child.IsActive());
    // The new tween is active at once but sits out the tick that created it, so its first movement
    // is 1/60 on the next frame.
    EXPECT_EQ(y, 0.0f);
    Frames(1);
    EXPECT_NEAR(y, 1.0f / 60.0f, 1e-5f);
}

TEST_F(TweenControl, ThrowingSetterKillsOnlyItsTween) {
    int frame = 0;
    TweenHandle bad = Watch(tweens.To<float>([] { return 0.0f; },
                                             [&](float) {
                                                 if (++frame == 3)
                                                     throw std::runtime_error("boom");
                                             },
                                             1.0f, 1.0f),
                            "bad");
    TweenHandle good = TweenX(1.0f, 1.0f);
    Frames(30);
    EXPECT_FALSE(bad.IsActive());
    // The count stays at 3 because the third set throws and the tween is killed at once. The
    // exception does not leave the tick, so the tween created after it keeps running.
    EXPECT_EQ(frame, 3);
    EXPECT_NEAR(x, 0.5f, 1e-4f);
    EXPECT_TRUE(good.IsActive());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("boom"));
    EXPECT_THAT(events, ElementsAre("bad start", "bad kill"));
}

TEST_F(TweenControl, ThrowingCallbackIsLoggedAndKillsItsTween) {
    // Thrown on the first frame; the second adds no further error because the tween is already
    // gone.
    TweenHandle t = TweenX(1.0f, 1.0f).OnStart([] { throw std::logic_error("bad start"); });
    Frames(2);
    EXPECT_FALSE(t.IsActive());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("bad start"));
}

TEST_F(TweenControl, MisuseFromACallbackIsReportedNotFatal) {
    TweenHandle t = TweenX(1.0f, 1.0f).OnUpdate([this] { tweens.Tick(); });
    TweenHandle u;
    // Replacing a callback while it runs would destroy the function being executed, so it is
    // refused, as is a tick inside a tick. Each refusal throws out of the callback and then
    // follows the same path as other failures: one logged error and a killed tween.
    u = TweenY(1.0f, 1.0f).OnUpdate([&] { u.OnUpdate([] {}); });
    Frames(2);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(u.IsActive());
    EXPECT_EQ(errors.size(), 2u);
}

TEST_F(TweenControl, BadArgumentsThrow) {
    auto get = [this] { return x; };
    auto set = [this](float v) { x = v; };
    EXPECT_THROW(tweens.To<float>(get, set, 1.0f, -1.0f), std::invalid_argument);
    EXPECT_THROW(tweens.To<float>(nullptr, set, 1.0f, 1.0f), std::invalid_argument);
    EXPECT_THROW(tweens.To<float>(get, nullptr, 1.0f, 1.0f), std::invalid_argument);
    EXPECT_THROW(TweenX(1.0f, 1.0f).SetLoops(0), std::invalid_argument);
    // -1 is the one negative count with a meaning, endless; zero and other negative counts are
    // refused.
    EXPECT_THROW(TweenX(1.0f, 1.0f).SetLoops(-2), std::invalid_argument);
    EXPECT_THROW(TweenX(1.0f, 1.0f).SetDelay(-0.5f), std::invalid_argument);
    // The tween drives a float, so a start value of another type is refused.
    EXPECT_THROW(TweenX(1.0f, 1.0f).SetFrom(vec2(1.0f)), std::invalid_argument);
    // A delayed call has no value to ease, so this is an operation that does not apply and not a
    // bad argument.
    EXPECT_THROW(tweens.DelayedCall(1.0f, [] {}).SetEase(Ease::InQuad), InvalidOperationError);
    EXPECT_THROW(tweens.DelayedCall(-1.0f, [] {}), std::invalid_argument);
    EXPECT_THROW(tweens.DelayedCall(1.0f, nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace platform::testing
