/*
 * Feeds fixed numbers to two travelling bulges and a sideways wiggle, then checks the scale or
 * position they answer. Places run from 0 at the head to 1 at the tail, and a scale of 1 leaves a
 * node unchanged. The bulge tests build the effect, add time with UpdateTime, ask GetEffectScale
 * about a place and then read positions or completion. That order counts: a scale query is also
 * what brings a swallow bulge's positions up to date. The wiggle takes no time, just a position
 * and two z values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "SnakeTestSupport.h"
#include "platform/core/Curve.h"
#include "snake/body/NodesScaleEffect.h"
#include "snake/body/SwallowScaleEffect.h"
#include "snake/body/WigglingPositionEffect.h"

using namespace game;

namespace {

struct ScaleCase {
    float r;
    float expected;
};

// Width 0.2 at one body length a second, peak 0.6, after 0.5 s: centre 0.4, edges 0.3 and 0.5.
class FoodBulgeTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(FoodBulgeTest, TentAroundTheTravellingCentre) {
    NodesScaleEffect bulge(1.0f, 0.6f, 0.2f);
    bulge.UpdateTime(0.5f);
    // The centre starts at -0.1, so 0.5 s brings it to 0.4. A place at 0.45 is halfway down a
    // slope 0.1 long, hence 1 + 0.6 * 0.5 = 1.3.
    EXPECT_NEAR(bulge.GetEffectScale(GetParam().r), GetParam().expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, FoodBulgeTest,
                         ::testing::Values(ScaleCase{0.4f, 1.6f}, ScaleCase{0.45f, 1.3f},
                                           ScaleCase{0.35f, 1.3f}, ScaleCase{0.55f, 1.0f},
                                           ScaleCase{0.25f, 1.0f}, ScaleCase{0.005f, 1.0f}));

TEST(FoodBulge, StartsCentredJustAheadOfTheHead) {
    NodesScaleEffect bulge(1.0f, 0.6f, 0.2f);
    EXPECT_FLOAT_EQ(bulge.Position(), -0.1f);
    EXPECT_FLOAT_EQ(bulge.MinPosition(), -0.2f);
    EXPECT_FLOAT_EQ(bulge.MaxPosition(), 0.0f);
    // Asking without any time added must not move the bulge, so the position is read again
    // afterwards.
    EXPECT_FLOAT_EQ(bulge.GetEffectScale(0.05f), 1.0f);
    EXPECT_FLOAT_EQ(bulge.Position(), -0.1f);
}

TEST(FoodBulge, AnswersOneEverywhereOnceItsCentreReachesTheTail) {
    NodesScaleEffect bulge(1.0f, 0.6f, 0.2f);
    bulge.UpdateTime(1.05f);
    EXPECT_NEAR(bulge.GetEffectScale(0.95f), 1.6f, 1e-5f);
    EXPECT_FALSE(bulge.IsComplete());
    // The centre would now be 1.05, but it is held at 1.0. Without the completed state a query at
    // 1.0 would still meet the peak and answer 1.6.
    bulge.UpdateTime(0.1f);
    EXPECT_FLOAT_EQ(bulge.GetEffectScale(0.05f), 1.0f);
    EXPECT_TRUE(bulge.IsComplete());
    EXPECT_FLOAT_EQ(bulge.Position(), 1.0f);
    for (float r : {0.9f, 0.95f, 1.0f})
        EXPECT_FLOAT_EQ(bulge.GetEffectScale(r), 1.0f);
}

TEST(FoodBulge, StandsStillWhileInactive) {
    NodesScaleEffect bulge(1.0f, 0.6f, 0.2f);
    bulge.UpdateTime(0.5f);
    bulge.SetActive(false);
    bulge.UpdateTime(0.3f);
    // Inactive stops the travel, not the answer: the peak is still found at 0.4, and the 0.3 s
    // added meanwhile is dropped, not saved up for later.
    EXPECT_NEAR(bulge.GetEffectScale(0.4f), 1.6f, 1e-5f);
    bulge.SetActive(true);
    bulge.UpdateTime(0.3f);
    EXPECT_NEAR(bulge.GetEffectScale(0.7f), 1.6f, 1e-5f);
}

// A snake half as long (e = 0.25), plateau scale 0.4, centred at 0.5: plateau 0.25 to 0.75,
// ramps of 0.07 on either side.
class SwallowBulgeTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(SwallowBulgeTest, FlatPlateauWithSoftEdges) {
    SwallowScaleEffect bulge(1.0f, 0.4f, 0.5f);
    // The start is -1.07 * 0.25 = -0.2675, so this time puts the centre at exactly 0.5. The place
    // 0.215 is then 0.035 outside the plateau, half of the 0.07 ramp, giving 1 + 0.4 / 2 = 1.2.
    bulge.UpdateTime(0.7675f);
    EXPECT_NEAR(bulge.GetEffectScale(GetParam().r), GetParam().expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, SwallowBulgeTest,
                         ::testing::Values(ScaleCase{0.5f, 1.4f}, ScaleCase{0.26f, 1.4f},
                                           ScaleCase{0.74f, 1.4f}, ScaleCase{0.215f, 1.2f},
                                           ScaleCase{0.785f, 1.2f}, ScaleCase{0.9f, 1.0f},
                                           ScaleCase{0.1f, 1.0f}, ScaleCase{0.005f, 1.0f}));

TEST(SwallowBulge, StartsBehindTheHeadAndCompletesPastTheTail) {
    const float e = 0.25f;
    SwallowScaleEffect bulge(1.0f, 0.4f, 0.5f);
    EXPECT_FLOAT_EQ(bulge.GetEffectScale(0.0f), 1.0f);  // the head still updates the positions
    EXPECT_NEAR(bulge.Position(), -1.07f * e, 1e-6f);
    EXPECT_NEAR(bulge.MinPosition(), -2.07f * e, 1e-6f);
    EXPECT_NEAR(bulge.MaxPosition(), -0.07f * e, 1e-6f);

    bulge.UpdateTime(1.5f);  // centre 1.2325, not yet past 1 + 1.07 e = 1.2675
    bulge.GetEffectScale(0.5f);
    EXPECT_FALSE(bulge.IsComplete());
    bulge.UpdateTime(0.1f);
    bulge.GetEffectScale(0.005f);
    EXPECT_TRUE(bulge.IsComplete());
}

TEST(SwallowBulge, ValueHashMatchesKnownAnswers) {
    // Pins the signed values themselves, so a change in the hash arithmetic fails here even if
    // equal effects still hash alike.
    EXPECT_EQ(SwallowScaleEffect(1.0f, 0.5f, 0.5f).GetHashCode(), -595003965);
    EXPECT_EQ(SwallowScaleEffect(2.5f, 0.3f, 1.2f).GetHashCode(), -974238795);
}

TEST(SwallowBulge, EqualValuesShareOneKey) {
    struct Pair {
        SwallowScaleEffect a, b;
        bool equal;
    };
    // Equality here is neither the float operator, which calls two NaNs different, nor a
    // comparison of bits, which tells 0 from -0.
    const Pair pairs[] = {
        {{1.0f, 0.5f, 0.5f}, {1.0f, 0.5f, 0.5f}, true},
        {{0.0f, 0.5f, 0.5f}, {-0.0f, 0.5f, 0.5f}, true},
        {{std::nanf("1"), 0.5f, 0.5f}, {std::nanf("2"), 0.5f, 0.5f}, true},
        {{1.0f, 0.5f, 0.5f}, {1.0f, 0.6f, 0.5f}, false},
        {{1.0f, 0.5f, 0.5f}, {1.0f, 0.5f, 0.7f}, false},
    };
    for (const Pair& p : pairs) {
        EXPECT_EQ(p.a == p.b, p.equal);
        if (p.equal) {
            EXPECT_EQ(p.a.GetHashCode(), p.b.GetHashCode());
            EXPECT_EQ(std::hash<SwallowScaleEffect>{}(p.a), std::hash<SwallowScaleEffect>{}(p.b));
            EXPECT_EQ(p.a.EffectKey(), p.b.EffectKey());
        } else {
            // Hashes of unequal effects are not compared, since a collision is allowed; the keys
            // must still differ.
            EXPECT_FALSE(p.a.EffectKey() == p.b.EffectKey());
        }
    }
    // Food bulges are keyed by identity: equal parameters, two keys.
    NodesScaleEffect x(1.0f, 0.5f, 0.2f), y(1.0f, 0.5f, 0.2f);
    EXPECT_FALSE(x.EffectKey() == y.EffectKey());
}

struct WiggleCase {
    bool active;
    float z;
    float previousZ;
    bool moves;
};

class WiggleTest : public ::testing::TestWithParam<WiggleCase> {};

TEST_P(WiggleTest, SidewaysWaveOnlyForNodesThatMovedAlongTheTrack) {
    const WiggleCase& c = GetParam();
    WigglingPositionEffect wiggle(2.0f, 0.3f, platform::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
    wiggle.SetIsActive(c.active);
    const glm::vec3 p(1.0f, 2.0f, c.z);
    const glm::vec3 moved = wiggle.GetNodePosition(0.5f, p, c.z, c.previousZ);
    // The linear curve gives 0.5 at place 0.5, so at z = 3 the shift is 0.5 * 0.3 * sin(6), about
    // -0.042. The cases put the threshold on z travel between 0.005 and 0.02, in either direction.
    EXPECT_FLOAT_EQ(moved.x, c.moves ? 1.0f + 0.5f * 0.3f * std::sin(2.0f * c.z) : 1.0f);
    EXPECT_FLOAT_EQ(moved.y, 2.0f);
    EXPECT_FLOAT_EQ(moved.z, c.z);
}

INSTANTIATE_TEST_SUITE_P(Cases, WiggleTest,
                         ::testing::Values(WiggleCase{true, 3.0f, 0.0f, true},
                                           WiggleCase{true, 3.0f, 3.02f, true},
                                           WiggleCase{true, 3.0f, 3.005f, false},
                                           WiggleCase{true, 3.0f, 2.995f, false},
                                           WiggleCase{false, 3.0f, 0.0f, false}));

}  // namespace
