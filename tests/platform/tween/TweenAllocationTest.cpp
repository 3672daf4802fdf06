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

}  // namespace
}  // namespace platform::testing
