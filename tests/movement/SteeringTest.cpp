// The steering pipeline on a small authored track: road boxes on "Ground", a "Holes" area
// (a trigger volume) between them, an obstacle, a snake body part and a box on the default
// layer beside the road.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "MovementTestSupport.h"

using namespace movement_tests;
using platform::LayerType;

namespace {

// Runs the steering one fixed frame at a time over authored boxes and checks the returned step,
// the fall speed and the root's position. Sideways input becomes a displacement that is kept or
// refused whole, while throttle becomes a forward step. Ground under the root then bends that step
// to hold the rest height, and without ground the fall speed grows instead. Each step is applied
// to the root, so position and fall speed carry over between frames; tests place the root again,
// or build a fresh scene, to start clean.
constexpr float kForwardStep = 12.0f * STEP;  // ForwardSpeed × step
constexpr float kSteerRestHeight = 0.4f;      // hover 0.3 plus the ground cast's half box

// Road A z 0..20, hole z 20..30, road B z 30..50; the road spans x -3..3 with its top at y 0.
class SteeringTrack : public ::testing::Test {
protected:
    SteeringTrack() : world(MakeConfig()) {
        AddBox(world.scene, "RoadA", LayerType::Ground, {0, -0.25f, 10}, {6, 0.5f, 20});
        AddBox(world.scene, "Hole", LayerType::Holes, {0, -0.25f, 25}, {6, 0.5f, 10}, true);
        AddBox(world.scene, "RoadB", LayerType::Ground, {0, -0.25f, 40}, {6, 0.5f, 20});
        // x 0.9 .. 1.9 beside the snake's path, as damaging obstacles are: trigger volumes.
        AddBox(world.scene, "Obstacle", LayerType::Obstacles, {1.4f, 0.5f, 15}, {1, 1, 2}, true);
        // Spans x -1.9 to -0.9, mirroring the obstacle, so the same drag to the left meets it.
        AddBox(world.scene, "BodyPart", LayerType::SnakePart, {-1.4f, 0.5f, 7}, {1, 1, 2}, true);
        // Has the obstacle's x range but a layer outside the blocking mask, and it is solid rather
        // than a trigger.
        AddBox(world.scene, "Prop", LayerType::Default, {1.4f, 0.5f, 45}, {1, 1, 2});
    }

    SteeringScene world;
};

TEST_F(SteeringTrack, FlatRunMovesExactlyForwardSpeedTimesStepAlongZ) {
    world.Place({0, kSteerRestHeight, 1});
    // 60 steps of 0.2 lead from z 1 to 13, still on road A, and straight between the body part and
    // the obstacle with the flanks at x ±0.4.
    for (int frame = 0; frame < 60; ++frame) {
        glm::vec3 step = world.Step({0, 0, 1});
        ASSERT_NEAR(step.z, kForwardStep, 1e-6f) << "frame " << frame;
        ASSERT_EQ(step.x, 0.0f) << "frame " << frame;
        ASSERT_NEAR(step.y, 0.0f, 1e-5f) << "frame " << frame;
        ASSERT_EQ(world.FallSpeed(), 0.0f);
    }
    // A looser tolerance than for a single step, since rounding adds up over 60 of them.
    EXPECT_NEAR(world.Position().z, 1.0f + 60 * kForwardStep, 1e-4f);
    EXPECT_NEAR(world.Position().y, kSteerRestHeight, 1e-4f);
}

TEST_F(SteeringTrack, RawStepTakesTheDragAsDisplacementAndTheThrottleAsSpeed) {
    struct Case {
        const char* name;
        glm::vec3 input;
        float torque;
        glm::vec3 expected;
    };
    // Drag × road width 6 × torque speed gives the sideways part: 0.05 × 6 × 2 = 0.6. It isn't
    // multiplied by the frame time, whereas the throttle is: 0.5 × 12 / 60 = 0.1.
    const std::vector<Case> cases = {
        {"full throttle", {0, 0, 1}, 1, {0, 0, kForwardStep}},
        {"reverse throttle", {0, 0, -1}, 1, {0, 0, -kForwardStep}},
        {"half throttle", {0, 0, 0.5f}, 1, {0, 0, 0.5f * kForwardStep}},
        {"input y is ignored", {0, 7, 1}, 1, {0, 0, kForwardStep}},
        {"drag times road width", {0.05f, 0, 1}, 1, {0.3f, 0, kForwardStep}},
        {"drag times torque speed", {0.05f, 0, 0}, 2, {0.6f, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Changed after the movement was built: the steering reads the config on each step, so the
        // new value counts at once.
        world.config.TorqueSpeed = c.torque;
        // Back to a spot clear of the side boxes, so that no case inherits the previous one's
        // position.
        world.Place({0, kSteerRestHeight, 10});
        glm::vec3 step = world.Step(c.input);
        EXPECT_NEAR(step.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(step.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(step.z, c.expected.z, 1e-5f);
    }
}

TEST_F(SteeringTrack, SidewaysMovesKeepTheirForwardPartAndLoseXOnlyWhenRefused) {
    struct Case {
        const char* name;
        glm::vec3 start;
        float drag;
        // False when the sideways part is dropped whole; it is never shortened to fit. From x 1.95
        // the move ends at 2.55: the flank reaches 2.95, on the road, but the border 3.05, past
        // its edge at 3. From 1.85 the border ends at 2.95 and the move stands. Beside the
        // obstacle, whose near face is at 0.9, a move of 0.6 plus radius 0.4 reaches 1.0 and is
        // refused, while 0.3 plus 0.4 stays short.
        bool kept;
    };
    // A drag of 0.1 is 0.6 sideways; flank = radius 0.4, plus border 0.1.
    const std::vector<Case> cases = {
        {"free on the road", {0, kSteerRestHeight, 3}, 0.1f, true},
        {"far flank past the right edge", {2.0f, kSteerRestHeight, 3}, 0.1f, false},
        {"far flank past the left edge", {-2.0f, kSteerRestHeight, 3}, -0.1f, false},
        {"flank on the road but border past it", {1.95f, kSteerRestHeight, 3}, 0.1f, false},
        {"flank and border just on the road", {1.85f, kSteerRestHeight, 3}, 0.1f, true},
        {"a hole counts as road", {0, kSteerRestHeight, 25}, 0.1f, true},
        {"past the edge over a hole", {2.0f, kSteerRestHeight, 25}, 0.1f, false},
        {"into an obstacle within move plus radius", {0, kSteerRestHeight, 15}, 0.1f, false},
        {"obstacle beyond move plus radius", {0, kSteerRestHeight, 15}, 0.05f, true},
        {"away from an obstacle", {0, kSteerRestHeight, 15}, -0.1f, true},
        {"into a snake body part", {0, kSteerRestHeight, 7}, -0.1f, false},
        {"a default-layer box does not block", {0, kSteerRestHeight, 45}, 0.1f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.Place(c.start);
        glm::vec3 step = world.Step({c.drag, 0, 1});
        const float expectedX = c.kept ? c.drag * 6.0f : 0.0f;
        EXPECT_NEAR(step.x, expectedX, 1e-4f);
        // Refusing x must not cost forward speed, so the snake slides along an edge instead of
        // sticking to it.
        EXPECT_NEAR(step.z, kForwardStep, 1e-4f);
        EXPECT_NEAR(world.Position().x, c.start.x + expectedX, 1e-4f);
    }
}

TEST_F(SteeringTrack, WithoutGroundTheFallSpeedGrowsByGravityTimesStepEachFrame) {
    struct Case {
        const char* name;
        glm::vec3 start;
    };
    const std::vector<Case> cases = {
        {"over a hole", {0, kSteerRestHeight, 21}},
        {"off the road", {10, kSteerRestHeight, 5}},
    };
    // Has to match the gravity in the test config, since the expected speeds are computed from it.
    constexpr float gravity = 20.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SteeringScene fresh(MakeConfig());  // the fall speed is the strategy's only state
        AddBox(fresh.scene, "RoadA", LayerType::Ground, {0, -0.25f, 10}, {6, 0.5f, 20});
        AddBox(fresh.scene, "Hole", LayerType::Holes, {0, -0.25f, 25}, {6, 0.5f, 10}, true);
        AddBox(fresh.scene, "RoadB", LayerType::Ground, {0, -0.25f, 40}, {6, 0.5f, 20});
        fresh.Place(c.start);
        float height = c.start.y;
        // Ten steps of 0.2 go from z 21 to 23, well inside the hole, so no road interrupts the
        // fall.
        for (int n = 1; n <= 10; ++n) {
            glm::vec3 step = fresh.Step({0, 0, 1});
            const float speed = n * gravity * STEP;
            ASSERT_NEAR(fresh.FallSpeed(), speed, 1e-4f) << "frame " << n;
            // The speed grows before it is used, so even the first frame drops: 20 / 60 = 0.333
            // per second, or 0.0056 units.
            ASSERT_NEAR(step.y, -speed * STEP, 1e-6f) << "frame " << n;
            ASSERT_NEAR(step.z, kForwardStep, 1e-6f) << "keeps its forward speed, frame " << n;
            height += step.y;
        }
        EXPECT_NEAR(fresh.Position().y, height, 1e-5f);
        // 55 is 1 + 2 + ... + 10, the sum of the frame numbers; the whole drop is 20 / 3600 × 55 =
        // 0.306.
        EXPECT_NEAR(fresh.Position().y, c.start.y - gravity * STEP * STEP * 55.0f, 1e-4f);
    }
}

TEST_F(SteeringTrack, BackOverGroundTheFallStopsAndTheHeightIsRestored) {
    world.Place({0, kSteerRestHeight, 29.0f});
    float lowest = kSteerRestHeight;
    // Stops short of road B, which begins at z 30, so that the fall is still under way when it is
    // checked.
    while (world.Position().z < 29.8f) {
        world.Step({0, 0, 1});
        lowest = std::min(lowest, world.Position().y);
    }
    ASSERT_GT(world.FallSpeed(), 0.0f) << "falling over the hole";
    // Three falling frames already drop 20 / 3600 × (1 + 2 + 3) = 0.033.
    ASSERT_LT(lowest, kSteerRestHeight - 0.02f);
    while (world.Position().z < 30.3f)
        world.Step({0, 0, 1});
    EXPECT_EQ(world.FallSpeed(), 0.0f) << "reset on the first grounded frame";
    for (int i = 0; i < 30; ++i) {
        glm::vec3 step = world.Step({0, 0, 1});
        // Height is won back by turning the step upwards, not by adding to it: the length stays
        // 0.2, so the forward part shrinks a little while the snake climbs.
        ASSERT_NEAR(glm::length(step), kForwardStep, 1e-5f) << "the correction bends the step";
    }
    EXPECT_NEAR(world.Position().y, kSteerRestHeight, 1e-3f);
}

TEST_F(SteeringTrack, StandingStillOnGroundGetsNoHeightCorrection) {
    // 0.05 above the rest height, yet still within reach of the ground cast, so this is not a
    // fall.
    world.Place({0, kSteerRestHeight + 0.05f, 5});
    glm::vec3 step = world.Step({0, 0, 0});
    // With a step of zero length there is nothing to bend, and the wrong height simply stays.
    EXPECT_EQ(step, glm::vec3(0.0f));
    EXPECT_EQ(world.FallSpeed(), 0.0f);
}

TEST(SteeringGround, ARoadThatIsATriggerVolumeStillCarriesTheSnake) {
    SteeringScene world(MakeConfig());
    AddBox(world.scene, "Road", LayerType::Ground, {0, -0.25f, 10}, {6, 0.5f, 20}, true);
    world.Place({0, kSteerRestHeight, 2});
    for (int frame = 0; frame < 20; ++frame) {
        glm::vec3 step = world.Step({0.05f, 0, 1});
        ASSERT_EQ(world.FallSpeed(), 0.0f) << "frame " << frame;
        // Eight steps of 0.3 end at x 2.4, where flank and border reach 2.9. A ninth would take
        // them to 3.2, past the edge at 3, so from then on x is refused.
        ASSERT_NEAR(step.x, frame < 8 ? 0.3f : 0.0f, 1e-4f) << "to the edge, frame " << frame;
    }
    EXPECT_NEAR(world.Position().y, kSteerRestHeight, 1e-4f);
}

TEST(SteeringGround, ALedgeDownWithinTheHoverHeightIsFollowedADeeperOneIsFallen) {
    struct Case {
        // A drop of 0.2 is inside the 0.3 reach and is followed down; 0.5 is outside it, so the
        // snake falls before it lands.
        float drop;
        bool falls;
    };
    // While grounded the cast reaches one hover height (0.3) below the rest position.
    for (const Case& c : {Case{0.2f, false}, Case{0.5f, true}}) {
        SCOPED_TRACE(c.drop);
        SteeringScene world(MakeConfig());
        AddBox(world.scene, "Upper", LayerType::Ground, {0, -0.25f, 5}, {6, 0.5f, 10});
        AddBox(world.scene, "Lower", LayerType::Ground, {0, -0.25f - c.drop, 20}, {6, 0.5f, 20});
        world.Place({0, kSteerRestHeight, 9.5f});
        bool fell = false;
        for (int frame = 0; frame < 40; ++frame) {
            world.Step({0, 0, 1});
            // Latched on each frame, because landing resets the fall speed and a check after the
            // loop would miss the fall.
            fell = fell || world.FallSpeed() > 0.0f;
        }
        EXPECT_EQ(fell, c.falls);
        EXPECT_EQ(world.FallSpeed(), 0.0f) << "on the lower road in the end";
        EXPECT_NEAR(world.Position().y, kSteerRestHeight - c.drop, 1e-3f);
    }
}

// A flat road up to z 10, then a ramp rising at the given angle.
class SlopeTrack : public ::testing::TestWithParam<float> {};

TEST_P(SlopeTrack, TheRootFollowsTheSlopeAtFullSpeedAndConstantClearance) {
    const float degrees = GetParam();
    const float slope = std::tan(glm::radians(degrees));
    SteeringScene world(MakeConfig());
    AddBox(world.scene, "Road", LayerType::Ground, {0, -0.25f, 5}, {6, 0.5f, 10});
    // Top face's near edge at (0, 0, 10).
    const glm::quat tilt = platform::EulerDegrees({-degrees, 0, 0});
    // Solves for the box's center: (0, 0.25, -15) is the near top edge in the box's own space, so
    // subtracting its rotated offset puts that edge at z 10, flush with the flat road.
    const glm::vec3 center = glm::vec3(0, 0, 10) - tilt * glm::vec3(0, 0.25f, -15);
    // The pitch is negative because a positive turn about x would lower the far end.
    AddBox(world.scene, "Ramp", LayerType::Ground, center, {6, 0.5f, 30}, false, {-degrees, 0, 0});
    world.Place({0, kSteerRestHeight, 2});

    // The ground cast is taken at the end of the level step, where the box's leading lower
    // edge (0.1 ahead) touches the ramp; the root settles where the correction that bends the
    // step onto the slope (step × sin θ along the normal) is exactly what that cast asks for.
    const float expectedClearance = kSteerRestHeight + (0.1f + kForwardStep) * slope -
                                    kForwardStep * std::sin(glm::radians(degrees));
    // 120 steps of 0.2 make 24 units: 8 to the foot of the ramp and about 16 up its 30. At 30
    // degrees the expected clearance is 0.4 + 0.3 × 0.577 - 0.2 × 0.5 = 0.473.
    for (int frame = 0; frame < 120; ++frame) {
        glm::vec3 step = world.Step({0, 0, 1});
        // Checked from the first frame, so the bend at the foot of the ramp may not change the
        // speed either.
        ASSERT_NEAR(glm::length(step), kForwardStep, 1e-4f) << "frame " << frame;
        if (frame < 80)
            continue;  // settled on the ramp after about 14 units
        const glm::vec3 p = world.Position();
        ASSERT_GT(p.z, 12.0f);
        EXPECT_NEAR(step.y / step.z, slope, 2e-3f) << "frame " << frame;
        // Clearance is measured straight up, from the ramp's height at the root's own z, not along
        // the normal.
        EXPECT_NEAR(p.y - (p.z - 10.0f) * slope, expectedClearance, 2e-3f) << "frame " << frame;
    }
    EXPECT_EQ(world.FallSpeed(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Angles, SlopeTrack, ::testing::Values(10.0f, 20.0f, 30.0f),
                         [](const auto& info) {
                             // Names such as "10deg": a test name may not contain the point a
                             // printed float would bring.
                             return std::to_string(static_cast<int>(info.param)) + "deg";
                         });

TEST(SlopeWall, AWallOfRoadAheadTurnsTheStepIntoNothing) {
    SteeringScene world(MakeConfig());
    AddBox(world.scene, "Road", LayerType::Ground, {0, -0.25f, 10}, {6, 0.5f, 20});
    AddBox(world.scene, "Wall", LayerType::Ground, {0, 1, 12}, {6, 2, 1});  // face at z 11.5
    // 0.15 before the face: less than the 0.2 step, which would end inside the wall, and within
    // the ray's 0.22.
    world.Place({0, kSteerRestHeight, 11.35f});
    // The slope ray (the step's length × 1.1) reaches the face; projected onto it, the
    // forward step has nothing left.
    glm::vec3 step = world.Step({0, 0, 1});
    // The wall is on the ground layer, so it is treated as a slope, not as an obstacle. Its normal
    // points straight back along the step, and the projection leaves zero.
    EXPECT_NEAR(glm::length(step), 0.0f, 1e-6f);
    EXPECT_NEAR(world.Position().z, 11.35f, 1e-6f);
}

}  // namespace
