/*
 * Drives coroutines through a real Scene at a fixed step of 1/60 s and checks when their steps run
 * and when they end. The small routines at the top bump counters or append to logs owned by the
 * test. A RoutineRunner starts them, which runs them up to their first wait at once, and each
 * Frame() then resumes those whose wait is over. The tests end routines through a handle, a
 * runner, a component or a bound Lifetime, and finally count heap allocations across many starts
 * and ends.
 */
#include <gtest/gtest.h>

#include <memory>

#include "TestComponents.h"
#include "platform/core/Log.h"
#include "platform/core/RoutineFrames.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Time.h"
#include "testing/AllocationCounter.h"

using namespace platform;

namespace {

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Time::SetFixedStep(1.0f / 60.0f);
    }
    // Time is global, and the timed test leaves its scale at 0.5, so both settings are put back
    // for whatever runs next.
    void TearDown() override {
        Time::SetFixedStep(0.0f);
        Time::SetTimeScale(1.0f);
    }
    // The zero is not the step taken: with a fixed step set, each call moves time on by 1/60 s, so
    // six calls make 0.1 s. Time advances first, so that waits checked in the scene's frame see
    // the new time.
    void Frame() {
        Time::Advance(0.0f);
        scene.Frame();
    }
    Scene scene;
};

// Needs one resume per wait to finish. With frames = 3 the start counts 1, two resumes count 2 and
// 3, and a third resume only leaves the loop. With 0 it ends without waiting.
Routine CountFrames(int* counter, int frames) {
    for (int i = 0; i < frames; ++i) {
        ++*counter;
        co_await NextFrame{};
    }
}

Routine Forever(int* counter) {
    while (true) {
        ++*counter;
        co_await NextFrame{};
    }
}

// The handle is read through the pointer after the wait, so the victim variable must still exist
// in the next frame.
Routine StopOther(RoutineRunner* runner, RoutineHandle* victim, int* steps) {
    co_await NextFrame{};
    runner->StopCoroutine(*victim);
    ++*steps;
}

Routine StopAllIncludingSelf(RoutineRunner* runner, int* after) {
    co_await NextFrame{};
    runner->StopAllCoroutines();
    // The rest of this step still runs; the routine is never resumed again.
    ++*after;
    co_await NextFrame{};
    // Reached only if the stopped routine were resumed, which would make the count 2.
    ++*after;
}

Routine Timed(std::vector<std::string>* log, float seconds, bool realtime) {
    if (realtime) {
        co_await WaitSecondsRealtime{seconds};
    } else {
        co_await WaitSeconds{seconds};
    }
    log->push_back("done");
}

Routine Child(std::vector<std::string>* log) {
    log->push_back("child start");
    co_await NextFrame{};
    log->push_back("child end");
}

Routine Parent(std::vector<std::string>* log) {
    log->push_back("parent start");
    co_await Child(log);
    log->push_back("parent after child");
    co_await EndOfFrame{};
    log->push_back("parent end of frame");
}

Routine Until(bool* flag, int* done) {
    co_await WaitUntil{[flag] { return *flag; }};
    ++*done;
    co_await WaitWhile{[flag] { return *flag; }};
    ++*done;
}

// The first step succeeds, so the exception comes out of a resume inside the scene's frame and not
// out of StartCoroutine.
Routine Throws(int* before) {
    ++*before;
    co_await NextFrame{};
    throw std::runtime_error("routine failure");
}

// An operation whose completion the test decides by setting done between frames.
struct FakeLoad : IAsyncOperation {
    bool done = false;
    bool IsDone() const override { return done; }
};

Routine WaitLoad(const FakeLoad* op, int* done) {
    co_await WaitFor{*op};
    ++*done;
}

TEST_F(RoutineTest, RunsSynchronouslyToFirstWaitThenOncePerFrame) {
    RoutineRunner runner(scene.Routines(), this);
    int counter = 0;
    RoutineHandle h = runner.StartCoroutine(CountFrames(&counter, 3));
    EXPECT_EQ(counter, 1);
    EXPECT_TRUE(runner.IsRunning(h));
    Frame();
    EXPECT_EQ(counter, 2);
    // The first of these frames counts 3; the second resumes past the last wait, and only then has
    // the routine ended.
    Frame();
    Frame();
    EXPECT_EQ(counter, 3);
    EXPECT_FALSE(runner.IsRunning(h));
}

TEST_F(RoutineTest, StoppedFromInsideAnotherRoutine) {
    RoutineRunner runner(scene.Routines(), this);
    int victimCount = 0, steps = 0;
    RoutineHandle victim = runner.StartCoroutine(Forever(&victimCount));
    runner.StartCoroutine(StopOther(&runner, &victim, &steps));
    Frame();  // victim runs (2), then the stopper stops it
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(runner.IsRunning(victim));
    int seen = victimCount;
    Frame();
    Frame();
    EXPECT_EQ(victimCount, seen);
}

TEST_F(RoutineTest, StopAllOnOneRunnerLeavesTheOthersRunning) {
    int a = 0, b = 0;
    int ownerA = 0, ownerB = 0;
    RoutineRunner runnerA(scene.Routines(), &ownerA);
    RoutineRunner runnerB(scene.Routines(), &ownerB);
    runnerA.StartCoroutine(Forever(&a));
    runnerA.StartCoroutine(Forever(&a));
    RoutineHandle hb = runnerB.StartCoroutine(Forever(&b));
    runnerA.StopAllCoroutines();
    EXPECT_EQ(runnerA.RunningCount(), 0u);
    Frame();
    // Both routines of runnerA counted once at their start and were stopped before the frame,
    // giving 1 + 1. The one on runnerB counted at its start and again in the frame.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2);
    EXPECT_TRUE(runnerB.IsRunning(hb));
}

TEST_F(RoutineTest, StopAllFromInsideTheLastStepEndsTheRoutine) {
    RoutineRunner runner(scene.Routines(), this);
    int after = 0, other = 0;
    runner.StartCoroutine(Forever(&other));
    runner.StartCoroutine(StopAllIncludingSelf(&runner, &after));
    // The first frame performs the stop. The other two give the stopped routine a chance to be
    // resumed past its second wait.
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(after, 1);
    EXPECT_EQ(runner.RunningCount(), 0u);
}

TEST_F(RoutineTest, TimedWaitsScaledAndRealtime) {
    RoutineRunner runner(scene.Routines(), this);
    std::vector<std::string> scaled, real;
    runner.StartCoroutine(Timed(&scaled, 0.1f, false));
    runner.StartCoroutine(Timed(&real, 0.1f, true));
    // Set after both starts. The realtime wait ignores the scale, while the scaled one gains only
    // 1/120 s a frame and so needs twelve frames for 0.1 s.
    Time::SetTimeScale(0.5f);
    for (int i = 0; i < 6; ++i)
        Frame();  // 0.1 s real, 0.05 s scaled
    EXPECT_EQ(real.size(), 1u);
    EXPECT_TRUE(scaled.empty());
    for (int i = 0; i < 6; ++i)
        Frame();
    EXPECT_EQ(scaled.size(), 1u);
}

TEST_F(RoutineTest, ChildRoutineRunsFirstAndParentContinuesInTheSameStep) {
    RoutineRunner runner(scene.Routines(), this);
    std::vector<std::string> log;
    runner.StartCoroutine(Parent(&log));
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
    // In this one frame the child ends, the parent goes on at once without waiting for another
    // frame, and its EndOfFrame wait is met before scene.Frame() returns.
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start", "child end",
                                             "parent after child", "parent end of frame"}));
}

TEST_F(RoutineTest, WaitUntilWhileAndAsync) {
    RoutineRunner runner(scene.Routines(), this);
    bool flag = false;
    int done = 0;
    runner.StartCoroutine(Until(&flag, &done));
    Frame();
    EXPECT_EQ(done, 0);
    flag = true;
    Frame();
    EXPECT_EQ(done, 1);
    // The routine now sits in WaitWhile, which holds as long as the flag stays true, so this frame
    // adds nothing.
    Frame();
    EXPECT_EQ(done, 1);
    flag = false;
    Frame();
    EXPECT_EQ(done, 2);

    FakeLoad op;
    int loaded = 0;
    runner.StartCoroutine(WaitLoad(&op, &loaded));
    Frame();
    EXPECT_EQ(loaded, 0);
    op.done = true;
    Frame();
    EXPECT_EQ(loaded, 1);
}

TEST_F(RoutineTest, ExceptionEndsOnlyThatRoutine) {
    RoutineRunner runner(scene.Routines(), this);
    int before = 0, other = 0;
    RoutineHandle bad = runner.StartCoroutine(Throws(&before));
    runner.StartCoroutine(Forever(&other));
    Log::SetConsole(false);
    Frame();
    Log::SetConsole(true);
    EXPECT_FALSE(runner.IsRunning(bad));
    Frame();
    // The start counts 1 and the two frames 2 and 3, so the frame in which the other routine threw
    // did not cost this one its step.
    EXPECT_EQ(other, 3);
}

class Spinner : public ComponentT<Spinner> {
public:
    static constexpr const char* kTypeName = "Spinner";
    int ticks = 0;
    // The first step runs inside this call, so ticks already goes up when the component is added
    // or enabled, before any frame.
    void OnEnable() override { Routines().StartCoroutine(Forever(&ticks)); }
};

TEST_F(RoutineTest, ComponentRoutinesStopWhenDisabledOrDestroyed) {
    Node* n = scene.CreateNode("N");
    auto* s = n->AddComponent<Spinner>();
    Frame();
    EXPECT_EQ(s->ticks, 2);
    s->SetEnabled(false);
    Frame();
    EXPECT_EQ(s->ticks, 2);
    s->SetEnabled(true);  // OnEnable starts a fresh one
    EXPECT_EQ(s->ticks, 3);
    scene.Destroy(n);
    Frame();  // skipped already: destroyed nodes' routines stop at teardown
    // Asks the scheduler and not s, because the component went away with its node during that
    // frame.
    EXPECT_EQ(scene.Routines().RunningCount(), 0u);
}

// An object that routines on another's runner act on; `outside` survives it.
struct Target {
    // Ends when the Target is destroyed, or earlier through End(). Either way the routines started
    // with it stop.
    Lifetime lifetime;
    int touched = 0;
    int* outside = nullptr;
};

Routine TouchEachFrame(Target* t) {
    while (true) {
        ++t->touched;
        ++*t->outside;
        co_await NextFrame{};
    }
}

Routine TouchAtEndOfFrame(Target* t) {
    while (true) {
        ++t->touched;
        ++*t->outside;
        co_await EndOfFrame{};
    }
}

// The lifetime is bound to this outer routine, while the one suspended on a frame wait is the
// child, so ending the outer must take the child with it.
Routine TouchInChild(Target* t) {
    co_await TouchEachFrame(t);
}

// The wait of 0.05 s is three frames long, so the six frames run by the test would bring it due if
// the routine were still alive.
Routine TouchAfterWait(Target* t) {
    ++*t->outside;
    co_await WaitSeconds{0.05f};
    ++t->touched;
    ++*t->outside;
}

TEST_F(RoutineTest, ARoutineBoundToAnObjectNeverResumesOnceTheObjectIsGone) {
    using Make = Routine (*)(Target*);
    const struct {
        const char* name;
        Make make;
    } cases[] = {{"next frame", TouchEachFrame},
                 {"end of frame", TouchAtEndOfFrame},
                 {"child routine", TouchInChild},
                 {"timed wait", TouchAfterWait}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int runnerOwner = 0;
        RoutineRunner runner(scene.Routines(), &runnerOwner);
        int outside = 0;
        auto target = std::make_unique<Target>();
        target->outside = &outside;
        RoutineHandle h = runner.StartCoroutine(c.make(target.get()), target->lifetime);
        ASSERT_TRUE(runner.IsRunning(h));
        // Taken after the start, whose first step has already counted 1.
        const int seen = outside;
        // Destroying the Target ends its lifetime. The next checks come before any frame, so the
        // routine must be gone at once and not at the next update.
        target.reset();
        EXPECT_FALSE(runner.IsRunning(h)) << "it ends with its object";
        EXPECT_EQ(runner.RunningCount(), 0u);
        for (int i = 0; i < 6; ++i)
            Frame();
        EXPECT_EQ(outside, seen) << "never resumed on the freed object";
    }
}

TEST_F(RoutineTest, AnEndedLifetimeStopsItsRoutinesAndStartsNoMore) {
    RoutineRunner runner(scene.Routines(), this);
    int outside = 0, unbound = 0;
    Target target;
    target.outside = &outside;
    runner.StartCoroutine(TouchEachFrame(&target), target.lifetime);
    runner.StartCoroutine(Forever(&unbound));
    Frame();
    EXPECT_EQ(target.touched, 2);
    // The Target itself stays alive here, so touched can still be read, unlike in the test above
    // where only the outside counter survives.
    target.lifetime.End();
    Frame();
    EXPECT_EQ(target.touched, 2);
    EXPECT_EQ(unbound, 3) << "routines not bound to it run on";
    // Calling the coroutine only creates it; its body waits for the runner, which refuses an ended
    // lifetime and returns an invalid handle.
    EXPECT_FALSE(runner.StartCoroutine(TouchEachFrame(&target), target.lifetime).Valid());
    EXPECT_EQ(target.touched, 2) << "not even its first step runs";
    EXPECT_EQ(runner.RunningCount(), 1u);
}

Routine WithChild(int* counter) {
    co_await CountFrames(counter, 2);
    co_await EndOfFrame{};
}

// A routine started in a frame of play (a camera blend on each level-up, an effect's delay)
// must not reach the heap once routines of its size have run before: frames and the
// scheduler's bookkeeping are reused.
TEST_F(RoutineTest, StartingAndEndingRoutinesFrameAfterFrameAllocatesNothingOnceWarm) {
    if (!RoutineFrames::Pooling())
        GTEST_SKIP() << "frames are heap blocks of their own under AddressSanitizer";
    RoutineRunner runner(scene.Routines(), this);
    int counter = 0;
    // One round covers a routine that runs out, one that awaits a child, and one stopped after its
    // first step. Together they add 3 + 2 + 1 = 6 to the counter.
    auto startSome = [&] {
        runner.StartCoroutine(CountFrames(&counter, 3));
        runner.StartCoroutine(WithChild(&counter));
        RoutineHandle stopped = runner.StartCoroutine(Forever(&counter));
        runner.StopCoroutine(stopped);
    };
    // Rounds overlap, since CountFrames needs three frames after its start to end. The warm-up
    // must therefore reach as many live routines at once as the measured loop does.
    for (int warm = 0; warm < 8; ++warm) {
        startSome();
        Frame();
    }
    for (int i = 0; i < 10; ++i)
        Frame();
    ASSERT_EQ(runner.RunningCount(), 0u);
    const int before = counter;
    long allocations = 0;
    {
        // The scope holds only starts and frames, and the count is copied out before it closes, so
        // allocations made by the checks stay out of it.
        AllocationCounter allocs;
        for (int frame = 0; frame < 40; ++frame) {
            startSome();
            Frame();
        }
        // The last routines end inside the measured scope, so giving frames back is held to the
        // same rule as taking them.
        for (int i = 0; i < 10; ++i)
            Frame();
        allocations = allocs.Count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(runner.RunningCount(), 0u);
    // 40 rounds of 6 make 240, which shows that the zero was not reached by dropping routines.
    EXPECT_EQ(counter - before, 40 * (3 + 2 + 1)) << "every routine still ran to its end";
}

}  // namespace
