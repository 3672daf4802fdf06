// The obstacle animations: stepwise rotation, back-and-forth moves, their start delay and
// their stop, on nodes in a level test scene stepped at 1/60 s.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "LevelTestWorld.h"
#include "level/ObstacleMoveController.h"
#include "level/ObstacleRotationController.h"
#include "platform/core/Log.h"

using namespace game;
using level_tests::LevelTestWorld;

namespace {

// The part's turn about its local z axis, in degrees within (-180, 180].
float TurnOf(const platform::Node& part) {
    // Turning (1, 0, 0) by an angle a about z gives (cos a, sin a, 0), so atan2 of y and x gives a
    // back. A turn of 270 degrees reads as -90. The reading means the full rotation only while the
    // part turns about z alone, so the test below checks the z axis on its own.
    const glm::vec3 x = part.LocalRotation() * glm::vec3(1, 0, 0);
    return glm::degrees(std::atan2(x.y, x.x));
}

// The shorter way round between two angles in degrees. For 179 and -179 the plain difference is
// 358, which is over 180, so the result is 360 - 358 = 2. Without it, a half turn that TurnOf
// reads as -180 instead of 180 would look a full circle off.
float AngleDistance(float a, float b) {
    float d = std::fmod(std::abs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

// Rounds to the nearest frame: 0.25 s is 15 frames and 1.75 s is 105. Truncating could lose a
// frame when the float product lands just under a whole number.
int FramesFor(float seconds) {
    return static_cast<int>(std::lround(seconds * 60.0f));
}

// A root with the controller and a child node that it turns: 90 degrees in 1 s, with 0.5 s pauses.
// The linear ease makes the angle proportional to time, so expected values can be worked out by
// hand. The nodes belong to the world's scene, so the world has to outlive this struct. Tests
// change the type and the delays before they call StartAnimation.
struct Rotating {
    explicit Rotating(LevelTestWorld& world) {
        platform::Node* root = world.scene.CreateNode("Saw");
        part = world.scene.CreateNode("Disc", root);
        controller = root->AddComponent<ObstacleRotationController>();
        controller->rotationGameObject = part;
        controller->_ease = platform::Ease::Linear;
        controller->rotationAngle = 90.0f;
        controller->rotationDuration = 1.0f;
        controller->startPointDelay = 0.5f;
        controller->endPointDelay = 0.5f;
    }
    platform::Node* part;
    ObstacleRotationController* controller;
};

// One sample of the loop. `turn` is written in the range of TurnOf, so 270 degrees is given as
// -90.
struct TurnCase {
    RotationType type;
    float at;  // seconds after the start
    float turn;
};

// googletest finds this by argument-dependent lookup and prints it for a failing parameter. The
// name is looked up by the enum's value, so the table of names has to follow the order of the
// values.
void PrintTo(const TurnCase& k, std::ostream* os) {
    *os << platform::EnumNames<RotationType>::names[static_cast<int>(k.type)] << " at " << k.at
        << " s";
}

class StepwiseRotation : public ::testing::TestWithParam<TurnCase> {};

// Interval: wait 0.5, +90 over 1 s, wait 0.5, -90 over 1 s (a 3 s loop). Always and None:
// wait 0.5, +90 over 1 s (a 1.5 s loop), the turns adding up. Sampled in the pauses.
TEST_P(StepwiseRotation, TurnsByStepsAboutTheLocalZAxis) {
    const TurnCase& k = GetParam();
    LevelTestWorld world;
    Rotating saw(world);
    saw.controller->rotationType = k.type;
    saw.controller->StartAnimation();
    world.Frame(FramesFor(k.at));
    EXPECT_LT(AngleDistance(TurnOf(*saw.part), k.turn), 0.5f)
        << "at " << k.at << " s: " << TurnOf(*saw.part);
    // A turn about z leaves the z axis where it is. If the steps tilted the part at all, the z
    // component would drop below 1, even with the right angle in the check above.
    const glm::vec3 axis = saw.part->LocalRotation() * glm::vec3(0, 0, 1);
    EXPECT_NEAR(axis.z, 1.0f, 1e-4f) << "only about z";
}

// Interval at 1.0 s has waited 0.5 s and turned for 0.5 s at 90 degrees per second, which gives
// 45. Always at 4.75 s has done three loops of 1.5 s and is 0.25 s into the next wait: 3 x 90 =
// 270, read as -90.
INSTANTIATE_TEST_SUITE_P(
    Loops, StepwiseRotation,
    ::testing::Values(TurnCase{RotationType::Interval, 0.25f, 0.0f},
                      TurnCase{RotationType::Interval, 1.0f, 45.0f},
                      TurnCase{RotationType::Interval, 1.75f, 90.0f},
                      TurnCase{RotationType::Interval, 3.25f, 0.0f},  // a whole loop: back
                      TurnCase{RotationType::Interval, 6.25f, 0.0f},
                      TurnCase{RotationType::Always, 1.75f, 90.0f},   // one loop
                      TurnCase{RotationType::Always, 3.25f, 180.0f},  // two: still turning on
                      TurnCase{RotationType::Always, 4.75f, -90.0f},
                      TurnCase{RotationType::None, 3.25f, 180.0f}));

TEST(StepwiseRotationStart, WaitsForTheStartDelayAndTurnsFromTheCurrentRotation) {
    LevelTestWorld world;
    Rotating saw(world);
    // Set before the start, so the first step has to run from 30 to 120. Half way through it the
    // part stands at 30 + 45 = 75; a controller that turned from zero would show 45.
    saw.part->SetLocalRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1)));
    // With no pause ahead of the step, the wait measured here comes from _animationStartDelay
    // alone.
    saw.controller->startPointDelay = 0.0f;
    saw.controller->_animationStartDelay = 1.0f;
    saw.controller->StartAnimation();
    // 54 frames, still short of the 60 that the delay takes.
    world.Frame(FramesFor(0.9f));
    EXPECT_FALSE(saw.controller->IsAnimating());
    EXPECT_LT(AngleDistance(TurnOf(*saw.part), 30.0f), 0.01f);
    world.Frame(FramesFor(0.6f));  // 0.5 s into the first step
    EXPECT_TRUE(saw.controller->IsAnimating());
    // Within one frame's turn (1.5 degrees): the routine and the tween each start on a frame.
    EXPECT_LT(AngleDistance(TurnOf(*saw.part), 75.0f), 1.6f) << TurnOf(*saw.part);
}

TEST(StepwiseRotationStop, JumpsToTheLoopsEndAndStaysThere) {
    LevelTestWorld world;
    Rotating saw(world);
    saw.controller->rotationType = RotationType::Interval;
    saw.controller->StartAnimation();
    world.Frame(FramesFor(1.0f));  // half way through the forward step
    // The part is at 45 degrees here. The stop must neither freeze it there nor finish the forward
    // step at 90, but put it where the whole loop ends.
    saw.controller->StopAnimation();
    EXPECT_FALSE(saw.controller->IsAnimating());
    EXPECT_LT(AngleDistance(TurnOf(*saw.part), 0.0f), 0.01f) << "an Interval loop ends at 0";
    // Two more seconds would show a tween or routine that outlived the stop.
    world.Frame(FramesFor(2.0f));
    EXPECT_LT(AngleDistance(TurnOf(*saw.part), 0.0f), 0.01f);

    // A stop before the start delay is over cancels the start.
    saw.controller->_animationStartDelay = 0.5f;
    // No frame runs between the start and the stop, so only the pending delay exists to be
    // cancelled. Had it survived, the 2 s below would cover 0.5 s of delay, 0.5 s of pause and the
    // whole forward step, leaving the part near 90 instead of 0.
    saw.controller->StartAnimation();
    saw.controller->StopAnimation();
    world.Frame(FramesFor(2.0f));
    EXPECT_FALSE(saw.controller->IsAnimating());
    EXPECT_LT(AngleDistance(TurnOf(*saw.part), 0.0f), 0.01f);
}

// A root with the controller and the child it moves. The root stays inactive until the fields are
// filled, because the controller checks pointsToMove as the node becomes active: the setup test
// below gets its report during that very call.
struct Moving {
    explicit Moving(LevelTestWorld& world) {
        root = world.scene.CreateNode("Slider");
        root->SetActive(false);
        part = world.scene.CreateNode("Carriage", root);
        controller = root->AddComponent<ObstacleMoveController>();
        controller->gameObjectToMove = part;
        // Entry 0 is A, where a loop begins, and entry 1 is B.
        controller->pointsToMove = {glm::vec3(-2, 0, 0), glm::vec3(2, 0, 0)};
        // With different eases, entry 0 serves the way out and entry 1 the way back. Otherwise
        // entry 0 serves both ways.
        controller->_eases = {platform::Ease::Linear, platform::Ease::InQuad};
        controller->moveDuration = 1.0f;
        controller->startDelay = 0.5f;
        controller->endDelay = 0.5f;
        root->SetActive(true);
    }
    platform::Node* root;
    platform::Node* part;
    ObstacleMoveController* controller;
};

struct MoveCase {
    bool differentEases;
    float at;
    float x;
};

void PrintTo(const MoveCase& k, std::ostream* os) {
    *os << (k.differentEases ? "two eases" : "one ease") << " at " << k.at << " s";
}

class BackAndForth : public ::testing::TestWithParam<MoveCase> {};

// A 3 s loop: at A for 0.5 s, to B over 1 s, at B for 0.5 s, back to A over 1 s.
TEST_P(BackAndForth, MovesBetweenTheTwoPointsWithTheEaseOfEachWay) {
    const MoveCase& k = GetParam();
    LevelTestWorld world;
    Moving slider(world);
    // Off both points on purpose. The z of 0 checked at the end can then only come from the
    // controller placing the part on the line from A to B.
    slider.part->SetLocalPosition(glm::vec3(0, 0, 5));
    slider.controller->_shouldUseDifferentEasesForTween = k.differentEases;
    slider.controller->StartAnimation();
    world.Frame(FramesFor(k.at));
    EXPECT_NEAR(slider.part->LocalPosition().x, k.x, 0.02f) << "at " << k.at << " s";
    EXPECT_EQ(slider.part->LocalPosition().z, 0.0f) << "put at A when the loop starts";
}

// The way back starts at 2.0 s, so 2.5 s is half way in time. Linear gives the middle, x = 0.
// InQuad has covered 0.5 x 0.5 = 0.25 of the 4 units, so x = 2 - 1 = 1. At 4.0 s the loop is 1.0 s
// into its second round and back at x = 0.
INSTANTIATE_TEST_SUITE_P(
    Loops, BackAndForth,
    ::testing::Values(MoveCase{false, 0.25f, -2.0f}, MoveCase{false, 1.0f, 0.0f},
                      MoveCase{false, 1.75f, 2.0f}, MoveCase{false, 2.5f, 0.0f},  // linear back
                      MoveCase{true, 1.0f, 0.0f},                                 // out: entry 0
                      MoveCase{true, 2.5f, 1.0f},                                 // back: InQuad
                      MoveCase{true, 3.25f, -2.0f}, MoveCase{true, 4.0f, 0.0f}));

TEST(BackAndForthSetup, AnythingButTwoPointsIsReportedWithTheNodeAndTheField) {
    LevelTestWorld world;
    platform::Node* root = world.scene.CreateNode("Slider");
    root->SetActive(false);
    auto* controller = root->AddComponent<ObstacleMoveController>();
    controller->pointsToMove = {glm::vec3(0.0f)};
    std::vector<std::string> lines;
    // Listens just before the node is activated, so the lines collected come from the controller
    // waking up and not from building the scene.
    auto token = platform::Log::OnLine().Subscribe(
        [&](platform::LogLevel, std::string_view line) { lines.emplace_back(line); });
    root->SetActive(true);
    platform::Log::OnLine().Unsubscribe(&token);
    bool reported = false;
    // Both words have to be in the same line; a node name in one message and a field name in
    // another would not tell which object to mend.
    for (const std::string& line : lines)
        reported = reported || (line.find("Slider") != std::string::npos &&
                                line.find("pointsToMove") != std::string::npos);
    EXPECT_TRUE(reported);
}

}  // namespace
