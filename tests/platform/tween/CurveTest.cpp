/*
 * Pins down how a keyed curve is evaluated: a cubic Hermite blend between neighbouring keys, the
 * first or last value held outside them, and zero when there are no keys. A table of single-point
 * cases covers the blend, while separate tests cover clamping, steps made by infinite tangents,
 * key order and the factory helpers. Key literals give time, value, in-tangent and out-tangent, in
 * that order. The tests share no state; each builds its own curve.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/Curve.h"

namespace platform {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

struct HermiteCase {
    const char* what;
    std::vector<Keyframe> keys;
    float t;
    float expected;
};

class CurveHermite : public ::testing::TestWithParam<HermiteCase> {};

// Expected values worked out by hand from the Hermite basis at s = t / width:
// h00 = 2s³-3s²+1, h10 = s³-2s²+s, h01 = -2s³+3s², h11 = s³-s².
INSTANTIATE_TEST_SUITE_P(
    Cases, CurveHermite,
    ::testing::Values(
        HermiteCase{"flat tangents, midpoint", {{0, 0, 0, 0}, {1, 1, 0, 0}}, 0.5f, 0.5f},
        HermiteCase{
            "flat tangents, quarter (smoothstep)", {{0, 0, 0, 0}, {1, 1, 0, 0}}, 0.25f, 0.15625f},
        HermiteCase{"steep out-tangent pulls up", {{0, 0, 0, 2}, {1, 1, 0, 0}}, 0.5f, 0.75f},
        HermiteCase{"steep in-tangent pulls down", {{0, 0, 0, 0}, {1, 1, 2, 0}}, 0.5f, 0.25f},
        HermiteCase{"tangents are slopes: scaled by a segment width of 2",
                    {{0, 0, 0, 2}, {2, 0, 0, 0}},
                    1.0f,
                    0.5f},
        HermiteCase{"line tangents reproduce the line", {{0, 1, 1, 1}, {2, 3, 1, 1}}, 1.5f, 2.5f},
        HermiteCase{"second segment of three keys",
                    {{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 0, 0, 0}},
                    1.25f,
                    0.84375f},
        HermiteCase{"left key's out and right key's in are the ones used",
                    {{0, 0, 9, 0}, {1, 1, 0, 9}},
                    0.5f,
                    0.5f}));

// Case times are absolute, so the curve must find the segment and its width itself. With keys at 0
// and 2, an out-tangent of 2 and t = 1, s is 0.5 and h10 is 0.125; 0.125 * 2 * 2 gives 0.5, where
// leaving out the width would give 0.25.
TEST_P(CurveHermite, EvaluatesTheSegment) {
    const HermiteCase& c = GetParam();
    EXPECT_NEAR(Curve(c.keys).Evaluate(c.t), c.expected, 1e-6f) << c.what;
}

TEST(Curve, EmptyIsZeroEverywhere) {
    Curve curve;
    EXPECT_TRUE(curve.Empty());
    for (float t : {-1.0f, 0.0f, 0.5f, 7.0f})
        EXPECT_EQ(curve.Evaluate(t), 0.0f) << t;
}

TEST(Curve, SingleKeyIsConstant) {
    Curve curve({{2.0f, 5.0f, 3.0f, -3.0f}});
    for (float t : {-10.0f, 2.0f, 2.5f, 100.0f})
        EXPECT_EQ(curve.Evaluate(t), 5.0f) << t;
}

TEST(Curve, ClampsToTheEndValuesOutsideTheKeys) {
    // Steep tangents would extrapolate far away if the ends were not held.
    Curve curve({{1.0f, 2.0f, 10.0f, 10.0f}, {3.0f, 4.0f, 10.0f, 10.0f}});
    EXPECT_EQ(curve.Evaluate(0.0f), 2.0f);
    EXPECT_EQ(curve.Evaluate(-100.0f), 2.0f);
    EXPECT_EQ(curve.Evaluate(3.5f), 4.0f);
    EXPECT_EQ(curve.Evaluate(1e9f), 4.0f);
    // Comparisons with NaN are false, so a range check alone may not catch it; the first key's
    // value is the required answer.
    EXPECT_EQ(curve.Evaluate(std::nanf("")), 2.0f);
}

TEST(Curve, HitsEveryKeyValueAtItsTime) {
    // The middle key ends one segment and starts the next with a different tangent, and must still
    // give -2.
    Curve curve({{0, 1, 0, 4}, {0.5f, -2, -3, 1}, {2, 7, 0, 0}});
    for (const Keyframe& k : curve.Keys())
        EXPECT_FLOAT_EQ(curve.Evaluate(k.time), k.value);
}

TEST(Curve, InfiniteTangentHoldsTheLeftValue) {
    struct Case {
        const char* what;
        Keyframe left;
        Keyframe right;
    };
    // An infinite tangent on either facing side, of either sign, turns the segment into a step.
    // Multiplied into the basis it would give infinities or NaN instead.
    for (const Case& c : {Case{"left out-tangent", {0, 1, 0, kInf}, {1, 3, 0, 0}},
                          Case{"right in-tangent", {0, 1, 0, 0}, {1, 3, -kInf, 0}}}) {
        Curve curve({c.left, c.right});
        EXPECT_EQ(curve.Evaluate(0.01f), 1.0f) << c.what;
        EXPECT_EQ(curve.Evaluate(0.99f), 1.0f) << c.what;
        EXPECT_EQ(curve.Evaluate(1.0f), 3.0f) << c.what;
    }
}

TEST(Curve, StepOnlyAffectsItsOwnSegment) {
    Curve curve({{0, 0, 0, kInf}, {1, 1, 0, 0}, {2, 0, 0, 0}});
    EXPECT_EQ(curve.Evaluate(0.5f), 0.0f);
    EXPECT_NEAR(curve.Evaluate(1.5f), 0.5f, 1e-6f);
}

// Needs a stable sort: 10 stays ahead of 11 at time 1. The next segment then runs from 11 to 20
// and is 15.5 halfway; with the ties swapped it would be 15.
TEST(Curve, ConstructorSortsKeysByTimeKeepingTiesInOrder) {
    Curve curve({{2, 20, 0, 0}, {0, 0, 0, 0}, {1, 10, 0, 0}, {1, 11, 0, 0}});
    std::vector<float> times, values;
    for (const Keyframe& k : curve.Keys()) {
        times.push_back(k.time);
        values.push_back(k.value);
    }
    EXPECT_EQ(times, (std::vector<float>{0, 1, 1, 2}));
    EXPECT_EQ(values, (std::vector<float>{0, 10, 11, 20}));
    // Past a double key the later one starts the next segment.
    EXPECT_NEAR(curve.Evaluate(1.5f), 15.5f, 1e-5f);
}

TEST(Curve, AddKeyInsertsInTimeOrder) {
    Curve curve;
    EXPECT_EQ(curve.AddKey(1.0f, 10.0f), 0u);
    // The result is the new key's index after insertion. Inserting in front moves the later keys
    // up, so the index returned above no longer names the same key.
    EXPECT_EQ(curve.AddKey(0.0f, 0.0f), 0u);
    EXPECT_EQ(curve.AddKey(2.0f, 20.0f), 2u);
    EXPECT_EQ(curve.AddKey(1.0f, 12.0f), 2u);  // after the existing key at the same time
    ASSERT_EQ(curve.Keys().size(), 4u);
    EXPECT_EQ(curve.Keys()[1].value, 10.0f);
    EXPECT_EQ(curve.Keys()[2].value, 12.0f);
}

TEST(Curve, Helpers) {
    // The slope is (20 - 10) / (3 - 1) = 5, so half a unit past the first key gives 12.5.
    const Curve line = Curve::Linear(1.0f, 10.0f, 3.0f, 20.0f);
    EXPECT_NEAR(line.Evaluate(2.0f), 15.0f, 1e-5f);
    EXPECT_NEAR(line.Evaluate(1.5f), 12.5f, 1e-5f);
    EXPECT_EQ(line.Evaluate(0.0f), 10.0f);
    EXPECT_EQ(line.Evaluate(5.0f), 20.0f);

    EXPECT_EQ(Curve::Constant(4.0f).Evaluate(-3.0f), 4.0f);
    EXPECT_EQ(Curve::Constant(4.0f).Evaluate(3.0f), 4.0f);

    const Curve ease = Curve::EaseInOut(0.0f, 0.0f, 2.0f, 4.0f);
    EXPECT_NEAR(ease.Evaluate(1.0f), 2.0f, 1e-6f);
    // A quarter of the way through the width of 2, hence the smoothstep value 0.15625 scaled by
    // the rise of 4.
    EXPECT_NEAR(ease.Evaluate(0.5f), 4.0f * 0.15625f, 1e-6f);
}

}  // namespace
}  // namespace platform
