// Running tweens must not allocate: counts every operator new while frames tick.
#include <gtest/gtest.h>

#include "TweenFixture.h"
#include "testing/AllocationCounter.h"

namespace platform::testing {
namespace {

using TweenAllocation = TweenFixture;

TEST_F(TweenAllocation, SteadyStateFramesAllocateNothing) {
    vec3 position(0.0f);
    quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
    int updates = 0;
    for (int i = 0; i < 20; ++i) {
        TweenX(1.0f, 10.0f).SetLoops(-1, LoopType::Yoyo).OnUpdate([&] { ++updates; });
        tweens.To<vec3>([&] { return position; }, [&](vec3 v) { position = v; }, vec3(5.0f), 10.0f);
        tweens
            .To<quat>([&] { return rotation; }, [&](quat q) { rotation = q; },
                      quat(0.0f, 0.0f, 1.0f, 0.0f), 10.0f)
            .SetEase(Curve::EaseInOut(0, 0, 1, 1));
    }
    Sequence seq = tweens.CreateSequence();
    for (int i = 0; i < 5; ++i) {
        seq.Append(TweenY(1.0f, 0.5f)).AppendCallback([&] { ++updates; });
    }
    seq.SetLoops(-1, LoopType::Yoyo);
    Frames(2);  // past the starts, where start values are captured

    long allocations = 0;
    {
        AllocationCounter counter;
        Frames(600);
        allocations = counter.Count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(updates, 600 * 20);
}

// A short eased tween started on an event (the snake's head growing on each bite) and done a
// few frames later: once records have been reused, starting another allocates nothing, its
// curve included.
TEST_F(TweenAllocation, CurveEasedTweensStartedAndFinishedOverAndOverAllocateNothingOnceWarm) {
    const Curve ease = Curve::EaseInOut(0, 0, 1, 1);
    vec3 scale(1.0f);
    auto start = [&] {
        tweens.To<vec3>([&] { return scale; }, [&](vec3 v) { scale = v; }, vec3(2.0f), 0.05f)
            .SetEase(ease);
    };
    for (int i = 0; i < 10; ++i) {
        start();
        Frames(6);
    }
    long allocations = 0;
    {
        AllocationCounter counter;
        for (int i = 0; i < 50; ++i) {
            start();
            Frames(6);
        }
        allocations = counter.Count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(scale, vec3(2.0f)) << "each one ran to its end";
}

}  // namespace
}  // namespace platform::testing
