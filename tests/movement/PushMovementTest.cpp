// The two pushes on a small track: a road box on "Ground" (x -3 .. 3, top at y 0, z -20 .. 40)
// with a "Holes" area beside it (x 3 .. 9). Frame steps are powers of two, so a push's time
// adds up to its duration exactly.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MovementTestSupport.h"
#include "snake/movement/BackwardPushSnakeMovement.h"
#include "snake/movement/PushSnakeMovement.h"

using namespace movement_tests;
using platform::LayerType;

namespace {

constexpr float kRestHeight = 0.4f;  // hover 0.3 plus the ground cast's half box
constexpr float kDuration = 0.5f;

nlohmann::json ConstantCurve(float v) {
    return {{"keys", {{0.0f, v, 0.0f, 0.0f}}}};
}

class PushTrack : public ::testing::Test {
protected:
    PushTrack()
        : world(MakeConfig({{"_pushCurve", ConstantCurve(1)}, {"_pushDuration", kDuration}})) {
        AddBox(world.scene, "Road", LayerType::Ground, {0, -0.25f, 10}, {6, 0.5f, 60});
        AddBox(world.scene, "Hole", LayerType::Holes, {6, -0.25f, 10}, {6, 0.5f, 60}, true);
    }
    void SetStep(float step) { platform::Time::SetFixedStep(step); }
    // Installs the push as the snake's movement and counts its completions.
    void Install(std::shared_ptr<game::ISnakeMovement> push) {
        push->OnComplete.Subscribe([this] { ++completions; });
        world.movement->SetMovementModifier(std::move(push));
    }

    SteeringScene world;
    int completions = 0;
};

struct SidePushCase {
    const char* name;
    float startX;
    float directionX;
    float strength;
    float expectedStepX;  // per frame of 1/64 s, with road width 6
};

class SidePushTest : public PushTrack, public ::testing::WithParamInterface<SidePushCase> {};

TEST_P(SidePushTest, ShovesSidewaysByTheCurveAtFullForwardSpeedAndEndsAfterTheDuration) {
    const SidePushCase& c = GetParam();
    SCOPED_TRACE(c.name);
    const float step = 1.0f / 64.0f;
    SetStep(step);
    world.Place({c.startX, kRestHeight, 0});
    Install(std::make_shared<game::PushSnakeMovement>(world.config, BODY_RADIUS,
                                                      glm::vec3(c.directionX, 0, 0), c.strength));
    const int frames = static_cast<int>(kDuration / step);
    for (int frame = 1; frame <= frames; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        // The input would steer hard right and brake: a push ignores it.
        const glm::vec3 moved = world.Step({0.5f, 0, -1});
        ASSERT_NEAR(moved.x, c.expectedStepX, 1e-5f);
        ASSERT_NEAR(moved.z, 12.0f * step, 1e-5f);
        ASSERT_NEAR(moved.y, 0.0f, 1e-5f);
        ASSERT_EQ(completions, frame == frames ? 1 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SidePushTest,
    ::testing::Values(
        SidePushCase{"left: road width × strength × step", 1.5f, -1, 1, -6.0f / 64.0f},
        SidePushCase{"right at half strength", -1.5f, 1, 0.5f, 3.0f / 64.0f},
        SidePushCase{"the direction's x scales the push", 0, -0.5f, 1, -3.0f / 64.0f},
        SidePushCase{"at the road edge the sideways part is refused", -2.45f, -1, 1, 0},
        SidePushCase{"a hole beside the road is no road to a push", 2.45f, 1, 1, 0}),
    [](const ::testing::TestParamInfo<SidePushCase>& info) {
        return "Case" + std::to_string(info.index);
    });

TEST_F(PushTrack, SteeringCrossesOntoTheHoleWhereAPushMayNot) {
    world.Place({2.45f, kRestHeight, 0});
    const glm::vec3 steered = world.Step({0.01f, 0, 1});
    EXPECT_NEAR(steered.x, 0.06f, 1e-5f) << "steering counts the hole as road";

    world.Place({2.45f, kRestHeight, 0});
    Install(std::make_shared<game::PushSnakeMovement>(world.config, BODY_RADIUS, glm::vec3(1, 0, 0),
                                                      1.0f));
    EXPECT_EQ(world.Step({0, 0, 1}).x, 0.0f);
}

TEST_F(PushTrack, TheCurveShapesThePushOverItsTime) {
    // Strength falling from 1 to 0 over the push: the shove dies away, the run goes on.
    world.config = MakeConfig(
        {{"_pushCurve", {{"keys", {{0.0f, 1.0f, -1.0f, -1.0f}, {1.0f, 0.0f, -1.0f, -1.0f}}}}},
         {"_pushDuration", kDuration}});
    const float step = 1.0f / 64.0f;
    SetStep(step);
    world.Place({0, kRestHeight, 0});
    Install(std::make_shared<game::PushSnakeMovement>(world.config, BODY_RADIUS,
                                                      glm::vec3(-1, 0, 0), 1.0f));
    const float first = world.Step({}).x;
    for (int i = 0; i < 14; ++i)
        world.Step({});
    const float middle = world.Step({}).x;  // frame 16: t = 0.5
    EXPECT_NEAR(first, -6.0f * step * (1.0f - 1.0f / 32.0f), 1e-5f);
    EXPECT_NEAR(middle, -6.0f * step * 0.5f, 1e-5f);
}

// --- straight back ---

struct BackwardRun {
    float firstStep = 0.0f;  // the length of the first frame's step
    float distance = 0.0f;   // covered over the whole push
    int frames = 0;          // until it completed
};

// Pushes the snake straight back with the configured strength until the push completes.
BackwardRun RunBackwardPush(SteeringScene& world, float step) {
    platform::Time::SetFixedStep(step);
    world.Place({0, kRestHeight, 10});
    int completions = 0;
    auto push = std::make_shared<game::BackwardPushSnakeMovement>(
        world.config, BODY_RADIUS, glm::vec3(0, 0, -1), world.config.BackwardPushStrength());
    push->OnComplete.Subscribe([&completions] { ++completions; });
    world.movement->SetMovementModifier(push);
    BackwardRun run;
    const float startZ = world.Position().z;
    while (completions == 0 && run.frames < 1000) {
        const glm::vec3 moved = world.Step({0, 0, 1});
        if (run.frames == 0)
            run.firstStep = glm::length(moved);
        EXPECT_NEAR(moved.x, 0.0f, 1e-6f);
        EXPECT_LT(moved.z, 0.0f);
        ++run.frames;
    }
    world.movement->RemoveMovementModifier();
    run.distance = startZ - world.Position().z;
    return run;
}

TEST_F(PushTrack, TheBackwardStepGrowsWithTheSquareOfTheFrameTime) {
    // Strength 100 with the curve at 1: each step is 100 × step².
    const BackwardRun coarse = RunBackwardPush(world, 1.0f / 32.0f);
    const BackwardRun fine = RunBackwardPush(world, 1.0f / 64.0f);
    EXPECT_NEAR(coarse.firstStep, 100.0f / (32.0f * 32.0f), 1e-5f);
    EXPECT_NEAR(fine.firstStep, coarse.firstStep / 4.0f, 1e-6f) << "half the step, a quarter";
    EXPECT_EQ(coarse.frames, 16);
    EXPECT_EQ(fine.frames, 32) << "both last the push's duration";
    EXPECT_NEAR(fine.distance, coarse.distance / 2.0f, 1e-5f) << "and half the way per second";
}

TEST_F(PushTrack, TheBackwardPushScalesWithTheDirectionsLengthAndFollowsItSideways) {
    SetStep(1.0f / 32.0f);
    world.Place({0, kRestHeight, 10});
    Install(std::make_shared<game::BackwardPushSnakeMovement>(
        world.config, BODY_RADIUS, glm::vec3(0.6f, 0, -0.8f) * 2.0f, 100.0f));
    const glm::vec3 moved = world.Step({});
    // p = 1 × |d| × step² × strength = 2 × 100 / 1024; the step is d × p.
    const float p = 2.0f * 100.0f / 1024.0f;
    EXPECT_NEAR(moved.x, 1.2f * p, 1e-5f);
    EXPECT_NEAR(moved.z, -1.6f * p, 1e-5f);
}

}  // namespace
