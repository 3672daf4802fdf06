// Value tweens over frames: types, eases, delay, loops, time scale and start values.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "TweenFixture.h"

namespace platform::testing {
namespace {

using TweenValue = TweenFixture;

// The value is 2 * frames / 60, so 15 frames give 0.5 and 30 give 1.0. Frame 59 must still be
// active, and frame 60 must land exactly on the end value, hence the exact comparison, and
// complete once.
TEST_F(TweenValue, FloatMovesLinearlyAndCompletesOnItsLastFrame) {
    int completes = 0;
    TweenHandle t = TweenX(2.0f, 1.0f).OnComplete([&] { ++completes; });
    Frames(15);
    EXPECT_NEAR(x, 0.5f, 1e-4f);
    Frames(15);
    EXPECT_NEAR(x, 1.0f, 1e-4f);
    EXPECT_NEAR(t.Elapsed(), 0.5f, 1e-4f);
    Frames(29);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(completes, 0);
    Frames(1);
    EXPECT_EQ(x, 2.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
    Frames(10);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenValue, DefaultEaseIsOutQuad) {
    // Built directly on the manager because the fixture's TweenX forces a linear ease. Out-quad at
    // half time is 1 - 0.5 * 0.5 = 0.75.
    tweens.To<float>([this] { return x; }, [this](float v) { x = v; }, 1.0f, 1.0f);
    Frames(30);
    EXPECT_NEAR(x, 0.75f, 1e-4f);
}

TEST_F(TweenValue, EaseShapesTheProgress) {
    struct Case {
        Ease ease;
        float atHalf;
    };
    for (const Case& c : {Case{Ease::InQuad, 0.25f}, Case{Ease::InCubic, 0.125f},
                          Case{Ease::OutBack, 1.0876975f}}) {
        // Each case starts again from 0, since the start value is read through the getter.
        x = 0.0f;
        TweenX(1.0f, 1.0f).SetEase(c.ease);
        Frames(30);
        EXPECT_NEAR(x, c.atHalf, 1e-4f) << EnumNames<Ease>::names[static_cast<int>(c.ease)];
        // The tween is only half done here. Left alive, it would keep writing x during the next
        // case.
        tweens.KillAll();
    }
}

TEST_F(TweenValue, CurveEaseMayOvershoot) {
    // The middle key has the value 1.5 at time 0.5, so x is 2 * 1.5 = 3.0 there, beyond the end
    // value. The progress must not be clamped to 1, yet the last frame still lands on 2.0.
    TweenX(2.0f, 1.0f).SetEase(Curve({{0, 0, 0, 0}, {0.5f, 1.5f, 0, 0}, {1, 1, 0, 0}}));
    Frames(30);
    EXPECT_NEAR(x, 3.0f, 1e-3f);
    Frames(30);
    EXPECT_EQ(x, 2.0f);
}

// Each component has its own distance to cover: b goes from (1, 2, 3) to 3 everywhere, so halfway
// it is (2, 2.5, 3), and a component that starts at its end value stays put.
TEST_F(TweenValue, VectorsAndColoursInterpolatePerComponent) {
    vec2 a(0.0f);
    vec3 b(1.0f, 2.0f, 3.0f);
    vec4 colour(1.0f, 0.0f, 0.0f, 1.0f);
    tweens.To<vec2>([&] { return a; }, [&](vec2 v) { a = v; }, vec2(2.0f, -4.0f), 1.0f)
        .SetEase(Ease::Linear);
    tweens.To<vec3>([&] { return b; }, [&](vec3 v) { b = v; }, vec3(3.0f), 1.0f)
        .SetEase(Ease::Linear);
    tweens.To<vec4>([&] { return colour; }, [&](vec4 v) { colour = v; }, vec4(0, 1, 0, 0), 1.0f)
        .SetEase(Ease::Linear);
    Frames(30);
    EXPECT_NEAR(a.x, 1.0f, 1e-4f);
    EXPECT_NEAR(a.y, -2.0f, 1e-4f);
    EXPECT_NEAR(b.x, 2.0f, 1e-4f);
    EXPECT_NEAR(b.y, 2.5f, 1e-4f);
    EXPECT_NEAR(b.z, 3.0f, 1e-4f);
    EXPECT_NEAR(colour.r, 0.5f, 1e-4f);
    EXPECT_NEAR(colour.g, 0.5f, 1e-4f);
    EXPECT_NEAR(colour.a, 0.5f, 1e-4f);
    Frames(30);
    EXPECT_EQ(b, vec3(3.0f));
    EXPECT_EQ(colour, vec4(0, 1, 0, 0));
}

TEST_F(TweenValue, RotationsSlerpAlongTheShortArc) {
    quat q(1.0f, 0.0f, 0.0f, 0.0f);
    const vec3 up(0.0f, 1.0f, 0.0f);
    const quat end = glm::angleAxis(glm::radians(90.0f), up);
    tweens.To<quat>([&] { return q; }, [&](quat v) { q = v; }, end, 1.0f).SetEase(Ease::Linear);
    Frames(30);
    // Half of the 90 degree turn. The axis and length checks below catch a blend that leaves the
    // arc or is not normalised.
    EXPECT_NEAR(glm::degrees(glm::angle(q)), 45.0f, 1e-2f);
    EXPECT_NEAR(glm::dot(glm::axis(q), up), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    Frames(30);
    // The absolute value is needed because q and -q are the same rotation.
    EXPECT_NEAR(std::abs(glm::dot(q, end)), 1.0f, 1e-6f);
}

TEST_F(TweenValue, DelayHoldsTheStartAndTheStartValueIsReadAfterIt) {
    bool started = false;
    TweenHandle t = TweenX(1.0f, 1.0f).SetDelay(0.5f).OnStart([&] { started = true; });
    Frames(10);
    x = 3.0f;  // changed during the delay: the tween must start from here
    // Together with the first ten this makes 29 frames, one short of the 0.5 s delay, and a
    // waiting tween still counts as playing.
    Frames(19);
    EXPECT_FALSE(started);
    EXPECT_EQ(x, 3.0f);
    EXPECT_TRUE(t.IsPlaying());
    // Frame 30 ends the delay and reads the start value 3.0. Thirty frames later x is halfway from
    // 3 to 1, at 2.0, and a start value captured at creation would give 0.5 instead.
    Frames(1);
    EXPECT_TRUE(started);
    Frames(30);
    EXPECT_NEAR(x, 2.0f, 1e-4f);
    Frames(30);
    EXPECT_EQ(x, 1.0f);
    EXPECT_FALSE(t.IsActive());
}

// One row of the loop table: how the tween loops, how many frames to run, then the value of x and
// whether the tween is still alive. A loop count of -1 never ends.
struct LoopCase {
    LoopType type;
    int loops;
    int frames;
    float expected;
    bool active;
};

// Combines the tween fixture with a parameter, so every row runs on a fresh manager and clock.
class TweenLoops : public TweenFixture, public ::testing::WithParamInterface<LoopCase> {};

// x from 0 to 1 in half a second (30 frames) per loop.
INSTANTIATE_TEST_SUITE_P(
    Cases, TweenLoops,
    ::testing::Values(LoopCase{LoopType::Restart, 3, 15, 0.5f, true},
                      LoopCase{LoopType::Restart, 3, 40, 1.0f / 3.0f, true},
                      LoopCase{LoopType::Restart, 3, 90, 1.0f, false},
                      LoopCase{LoopType::Yoyo, 3, 40, 2.0f / 3.0f, true},
                      LoopCase{LoopType::Yoyo, 2, 60, 0.0f, false},
                      LoopCase{LoopType::Yoyo, 3, 90, 1.0f, false},
                      LoopCase{LoopType::Incremental, 3, 40, 4.0f / 3.0f, true},
                      LoopCase{LoopType::Incremental, 3, 90, 3.0f, false},
                      LoopCase{LoopType::Restart, -1, 130, 1.0f / 3.0f, true},
                      LoopCase{LoopType::Yoyo, -1, 130, 1.0f / 3.0f, true},
                      LoopCase{LoopType::Incremental, -1, 130, 13.0f / 3.0f, true}));

// After 40 frames the second loop is a third done: Restart gives 1/3, Yoyo runs backwards to 2/3,
// and Incremental adds the finished loop for 4/3. After 130 frames four loops are done, so the
// endless Yoyo is moving forwards again at 1/3.
TEST_P(TweenLoops, ValueAfterFrames) {
    const LoopCase& c = GetParam();
    int steps = 0;
    TweenHandle t = TweenX(1.0f, 0.5f).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; });
    Frames(c.frames);
    EXPECT_NEAR(x, c.expected, 1e-4f);
    EXPECT_EQ(t.IsActive(), c.active);
    // Integer division counts the finished loops, 40 / 30 = 1 and 90 / 30 = 3, so the last loop
    // must report its step as well as the completion.
    EXPECT_EQ(steps, c.frames / 30);
}

TEST_F(TweenValue, IncrementalRotationKeepsTurning) {
    quat q(1.0f, 0.0f, 0.0f, 0.0f);
    const vec3 up(0.0f, 1.0f, 0.0f);
    tweens
        .To<quat>([&] { return q; }, [&](quat v) { q = v; },
                  glm::angleAxis(glm::radians(60.0f), up), 0.5f)
        .SetEase(Ease::Linear)
        .SetLoops(3, LoopType::Incremental);
    Frames(75);  // two and a half loops: 150 degrees
    EXPECT_NEAR(glm::degrees(glm::angle(q)), 150.0f, 1e-2f);
    Frames(15);
    // Three loops of 60 degrees, each starting where the one before ended.
    EXPECT_NEAR(glm::degrees(glm::angle(q)), 180.0f, 1e-2f);
}

TEST_F(TweenValue, ScaledTimeStopsWithTheTimeScaleButUnscaledRuns) {
    TweenX(1.0f, 1.0f);
    TweenY(1.0f, 1.0f).SetUpdate(true);
    Time::SetTimeScale(0.0f);
    Frames(30);
    EXPECT_EQ(x, 0.0f);
    EXPECT_NEAR(y, 0.5f, 1e-4f);
    Time::SetTimeScale(0.5f);
    // Thirty frames at half scale add 0.25 s to x, which stood still before. y ignores the scale
    // and has had 60 full frames, so it is done.
    Frames(30);
    EXPECT_NEAR(x, 0.25f, 1e-4f);
    EXPECT_EQ(y, 1.0f);
}

TEST_F(TweenValue, RelativeEndIsAddedToTheStart) {
    x = 2.0f;
    // The end is an offset here: the first loop goes from 2 to 5, and the second adds another 3 to
    // reach 8.
    TweenX(3.0f, 0.5f).SetRelative().SetLoops(2, LoopType::Incremental);
    Frames(30);
    EXPECT_NEAR(x, 5.0f, 1e-4f);
    Frames(30);
    EXPECT_EQ(x, 8.0f);
}

TEST_F(TweenValue, RelativeRotationComposesWithTheStart) {
    const vec3 up(0.0f, 1.0f, 0.0f);
    quat q = glm::angleAxis(glm::radians(30.0f), up);
    tweens
        .To<quat>([&] { return q; }, [&](quat v) { q = v; },
                  glm::angleAxis(glm::radians(45.0f), up), 0.5f)
        .SetRelative();
    Frames(30);
    // 30 degrees at the start and 45 on top. The ease is left at its default because only the end
    // is checked.
    EXPECT_NEAR(glm::degrees(glm::angle(q)), 75.0f, 1e-2f);
}

TEST_F(TweenValue, FromJumpsAtOnceAndReturnsToTheCurrentValue) {
    x = 1.0f;
    tweens.From<float>([this] { return x; }, [this](float v) { x = v; }, 5.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetDelay(0.5f);
    // No frame has run yet, so From itself wrote the 5.0, having taken the old value 1.0 as the
    // end. The delay then holds 5.0, and halfway through the move x is 3.0.
    EXPECT_EQ(x, 5.0f);
    Frames(30);
    EXPECT_EQ(x, 5.0f);
    Frames(30);
    EXPECT_NEAR(x, 3.0f, 1e-4f);
    Frames(30);
    EXPECT_EQ(x, 1.0f);
}

TEST_F(TweenValue, SetFromReplacesTheGetterAsStart) {
    x = 100.0f;
    TweenX(1.0f, 1.0f).SetFrom(-1.0f);
    Frames(30);
    // Halfway from -1 to 1. Had the getter supplied the start of 100, x would be 50.5.
    EXPECT_NEAR(x, 0.0f, 1e-4f);
}

TEST_F(TweenValue, ZeroDurationTweenLandsOnTheFirstTick) {
    int completes = 0;
    TweenX(4.0f, 0.0f).OnComplete([&] { ++completes; });
    // Creating the tween writes nothing, even with no duration. The value and the completion both
    // wait for the first tick.
    EXPECT_EQ(x, 0.0f);
    Frames(1);
    EXPECT_EQ(x, 4.0f);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenValue, TweensCreatedBeforeTheTickMoveThatFrame) {
    TweenX(1.0f, 1.0f);
    Frames(1);
    // Frames advances the clock before it ticks, and the new tween gets that whole step.
    EXPECT_NEAR(x, 1.0f / 60.0f, 1e-5f);
}

TEST_F(TweenValue, DurationAndElapsedCountLoops) {
    TweenHandle t = TweenX(1.0f, 0.5f).SetLoops(3).SetDelay(1.0f);
    // Three loops of 0.5 s. The delay of 1 s is not part of the duration, and passing false asks
    // for a single loop.
    EXPECT_FLOAT_EQ(t.Duration(), 1.5f);
    EXPECT_FLOAT_EQ(t.Duration(false), 0.5f);
    // The first 60 frames use up the delay. The other 40 are one full loop of 30 and 10 frames of
    // the second, which gives both elapsed values and the loop count below.
    Frames(60 + 40);
    EXPECT_NEAR(t.Elapsed(), 40.0f / 60.0f, 1e-4f);
    EXPECT_NEAR(t.Elapsed(false), 10.0f / 60.0f, 1e-4f);
    EXPECT_EQ(t.CompletedLoops(), 1);
    EXPECT_TRUE(std::isinf(TweenY(1.0f, 1.0f).SetLoops(-1).Duration()));
}

}  // namespace
}  // namespace platform::testing
