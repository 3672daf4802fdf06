// The movements that take a snake over for a while without the steering's road checks: a
// scripted path, being sucked in, and the spiral through a pipe; and how all the temporary
// strategies rank against each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "MovementTestSupport.h"
#include "platform/core/Log.h"
#include "snake/movement/BackwardPushSnakeMovement.h"
#include "snake/movement/PathSnakeMovement.h"
#include "snake/movement/PushSnakeMovement.h"
#include "snake/movement/RotationMovement.h"
#include "snake/movement/SuctionSnakeMovement.h"

using namespace movement_tests;
using game::ISnakeMovement;

namespace {

const game::MovementConfig& Config() {
    // Built once and kept for the whole run, so no movement can outlive the configuration it was
    // given.
    static const game::MovementConfig config = MakeConfig();  // forward speed 12
    return config;
}
// Has to equal the forward speed in Config(), as the expected steps are computed from it. At 60
// frames per second a plain step is 0.2 units.
constexpr float kForward = 12.0f;

// Moves `position` by the strategy's step, as the steering's applier moves the snake root.
glm::vec3 Drive(ISnakeMovement& movement, glm::vec3& position, float step = STEP) {
    // The movement is told where the snake is before each call and answers with a step. Only the
    // sum kept by the caller moves the snake. The second argument points sideways and backward, so
    // a movement that followed it would miss the expected headings.
    movement.Position = position;
    const glm::vec3 moved = movement.GetMovementVector(step, glm::vec3(0.3f, 0, -1));
    position += moved;
    return moved;
}

// Makes one free-standing node for each position. The returned vector owns them, so it has to stay
// alive as long as a path uses the pointers from Raw.
std::vector<std::unique_ptr<platform::Node>> Points(const std::vector<glm::vec3>& positions) {
    std::vector<std::unique_ptr<platform::Node>> nodes;
    for (const glm::vec3& p : positions) {
        nodes.push_back(platform::Node::Create("Point"));
        nodes.back()->SetPosition(p);
    }
    return nodes;
}
// The same nodes in the same order, without ownership, in the form the path's constructor takes.
std::vector<platform::Node*> Raw(const std::vector<std::unique_ptr<platform::Node>>& nodes) {
    std::vector<platform::Node*> raw;
    for (const auto& node : nodes)
        raw.push_back(node.get());
    return raw;
}

// --- the scripted path ---

struct PathCase {
    const char* name;
    std::vector<glm::vec3> points;
    glm::vec3 expectedHeading;  // the first step over the path speed: the x and z of its direction
    int expectedTarget;         // the waypoint it heads for after that step
};

class PathFirstStepTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathFirstStepTest, HeadsFlatForTheWaypointAtThreeTimesTheForwardSpeed) {
    const PathCase& c = GetParam();
    SCOPED_TRACE(c.name);
    auto nodes = Points(c.points);
    game::PathSnakeMovement path(Raw(nodes));
    path.SetConfig(Config());
    int completions = 0;
    path.OnComplete.Subscribe([&] { ++completions; });
    glm::vec3 position(0.0f);
    const glm::vec3 moved = Drive(path, position);
    // A full step is 12 / 60 x 3 = 0.6 units. The heading is not always of length 1: with the
    // raised waypoint it is 0.8, which makes the step 0.48.
    const glm::vec3 expected = c.expectedHeading * kForward * STEP * 3.0f;
    EXPECT_NEAR(glm::distance(moved, expected), 0.0f, 1e-5f);
    EXPECT_EQ(path.TargetPointIndex(), c.expectedTarget);
    EXPECT_EQ(completions, 0);
}

// From the origin to (4, 0, 3) is 5 units, so the heading is (0.8, 0, 0.6). To (0, 3, 4) is also
// 5, and dropping the height leaves 0.8 without stretching it back to 1. In the case with two
// waypoints behind, the first is skipped and the snake turns back for the second, (-3, 0, -1) over
// the square root of 10, because a frame skips no more than one.
INSTANTIATE_TEST_SUITE_P(
    Cases, PathFirstStepTest,
    ::testing::Values(
        PathCase{"straight at the first waypoint", {{0, 0, 10}, {5, 0, 20}}, {0, 0, 1}, 0},
        PathCase{"a first waypoint behind the snake is skipped at once",
                 {{-3, 0, -1}, {4, 0, 3}},
                 {0.8f, 0, 0.6f},
                 1},
        PathCase{"a waypoint less than 0.1 ahead counts as reached",
                 {{3, 0, 0.05f}, {0, 0, 10}},
                 {0, 0, 1},
                 1},
        PathCase{"only one waypoint is passed per frame",
                 {{3, 0, -2}, {-3, 0, -1}, {0, 0, 10}},
                 {-0.9486833f, 0, -0.3162278f},
                 1},
        PathCase{"the step stays flat towards a raised waypoint", {{0, 3, 4}}, {0, 0, 0.8f}, 0}),
    [](const ::testing::TestParamInfo<PathCase>& info) {
        // Test names may hold only letters, digits and underscores, so the readable name cannot be
        // used here. SCOPED_TRACE shows it in a failure instead.
        return "Case" + std::to_string(info.index);
    });

TEST(PathSnakeMovement, RunsThroughEveryWaypointThenCompletesKeepingItsLastHeading) {
    auto nodes = Points({{1, 0, 3}, {-1, 0, 6}, {0, 0, 9}});
    std::vector<platform::Node*> points = Raw(nodes);
    // Placed second, where it would shift the numbering if it were kept. The targets expected
    // below are still 0, 1, 2, so the index counts the waypoints that remain.
    points.insert(points.begin() + 1, nullptr);  // a missing waypoint is left out
    game::PathSnakeMovement path(points);
    path.SetConfig(Config());
    int completions = 0;
    path.OnComplete.Subscribe([&] { ++completions; });

    glm::vec3 position(0.0f);
    std::vector<int> targets;
    glm::vec3 lastHeading(0.0f);
    int frames = 0;
    // The frame limit turns a path that never completes into a failed check instead of an endless
    // loop.
    while (completions == 0 && frames < 600) {
        const glm::vec3 moved = Drive(path, position);
        // The call that completes is left out here: it has no waypoint ahead, and its step is
        // compared with the heading of the call before it.
        if (completions == 0) {
            lastHeading = glm::normalize(moved);
            // Notes a target only when it changes, so the list shows the order of the waypoints
            // and not the number of frames spent on each.
            if (targets.empty() || targets.back() != path.TargetPointIndex())
                targets.push_back(path.TargetPointIndex());
        } else {
            // The completing step keeps the heading, at the plain forward speed.
            EXPECT_NEAR(glm::distance(moved, lastHeading * kForward * STEP), 0.0f, 1e-4f);
        }
        ++frames;
    }
    EXPECT_EQ(targets, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(completions, 1);
    // The last waypoint may be overshot by up to one path step of 0.6, or counted as reached 0.1
    // before it.
    EXPECT_NEAR(position.z, 9.0f, 3.0f * kForward * STEP + 0.1f);

    const glm::vec3 again = Drive(path, position);
    EXPECT_EQ(completions, 2) << "a path left installed completes again";
    EXPECT_NEAR(glm::distance(again, lastHeading * kForward * STEP), 0.0f, 1e-4f);
}

TEST(PathSnakeMovement, APathWithNoWaypointsCompletesAtOnceWithoutMoving) {
    // The only entry is null and is left out, so the path is empty. There is no earlier heading to
    // keep either, hence a step of exactly zero.
    game::PathSnakeMovement path({nullptr});
    path.SetConfig(Config());
    int completions = 0;
    path.OnComplete.Subscribe([&] { ++completions; });
    glm::vec3 position(1, 2, 3);
    EXPECT_EQ(Drive(path, position), glm::vec3(0.0f));
    EXPECT_EQ(completions, 1);
}

// --- suction ---

TEST(SuctionSnakeMovement, GivesTheTargetsCurrentPositionEveryFrameAndNeverCompletes) {
    auto target = platform::Node::Create("BigSnake");
    game::SuctionSnakeMovement suction(*target);
    suction.SetConfig(Config());
    int completions = 0;
    suction.OnComplete.Subscribe([&] { ++completions; });
    for (int frame = 0; frame < 600; ++frame) {
        const glm::vec3 at(0.1f * static_cast<float>(frame), 0.4f, 3.0f + 0.2f * frame);
        target->SetPosition(at);
        // Far from the target on purpose: the answer must not depend on where the snake is.
        suction.Position = glm::vec3(-5.0f);
        // The result is a place and not a step, so it is compared directly with the target and
        // Drive, which would add it to the position, is not used. Because the target moves on each
        // frame, a position remembered from the start would fail on the second one.
        ASSERT_EQ(suction.GetMovementVector(STEP, {}), at) << "frame " << frame;
    }
    EXPECT_EQ(completions, 0);
}

// --- the pipe spiral ---

// A pipe along +z from (0, 0, 10), radius 1, 6 units per second along it, a quarter turn per
// second, 3 units long; the exit point 2 beyond its end.
struct Pipe {
    // Main() and Exit() pick the children by index, so the order of these two calls matters.
    Pipe() {
        root->AddChild("Main")->SetLocalPosition({0, 0, 10});
        root->AddChild("Exit")->SetLocalPosition({0, 0, 15});
    }
    platform::Node& Main() const { return *root->Child(0); }
    platform::Node& Exit() const { return *root->Child(1); }
    // Builds a spiral ready to be driven: configuration first, then the snake's radius, which is
    // added to the pipe's, 1 + 0.5 = 1.5 from the axis. `position` is where the snake is when it
    // enters, so a test has to start driving from the same point. The spiral uses the pipe's
    // nodes, so the pipe has to outlive it.
    std::shared_ptr<game::RotationMovement> Enter(glm::vec3 position, float snakeRadius = 0.5f) {
        auto spiral = std::make_shared<game::RotationMovement>(position, Main(), Exit(), 1.0f, 6.0f,
                                                               90.0f, 3.0f);
        spiral->SetConfig(Config());
        spiral->Initialize(snakeRadius);
        return spiral;
    }
    std::unique_ptr<platform::Node> root = platform::Node::Create("Pipe");
};

// The angle of `p` about the pipe's axis, from up, positive for a positive turn about +z.
float AngleAroundAxis(glm::vec3 p, glm::vec3 axisPoint) {
    // A positive turn about +z carries up towards -x, hence the minus sign. A quarter turn puts r
    // at (-1, 0), and atan2(1, 0) gives 90.
    const glm::vec3 r = p - axisPoint;
    return glm::degrees(std::atan2(-r.x, r.y));
}

struct SenseCase {
    float startX;
    float expectedDirection;
};

class RotationSenseTest : public ::testing::TestWithParam<SenseCase> {};

TEST_P(RotationSenseTest, TheSideOfTheTrackTheSnakeEntersOnDecidesTheTurn) {
    const SenseCase& c = GetParam();
    Pipe pipe;
    auto spiral = pipe.Enter({c.startX, 0.4f, 0});
    glm::vec3 position(c.startX, 0.4f, 0);
    int frames = 0;
    // The limit keeps a snake that never reaches the entry point from hanging the test; the
    // assertion after the loop then reports it.
    while (spiral->IsEntry() && frames++ < 600)
        Drive(*spiral, position);
    ASSERT_FALSE(spiral->IsEntry());
    EXPECT_EQ(spiral->RotationDirection(), c.expectedDirection);
    // Counting from 1 works because the entry ends with no progress made: after n calls the spiral
    // has run for n steps. At frame 20 that is a third of a second, 30 degrees, with the axis
    // point at z = 12. The pipe's 3 units take about 30 frames, so all 20 lie within the spiral.
    for (int frame = 1; frame <= 20; ++frame) {
        Drive(*spiral, position);
        const float t = STEP * static_cast<float>(frame);
        const glm::vec3 axis(0, 0, 10 + 6.0f * t);
        ASSERT_NEAR(AngleAroundAxis(position, axis), c.expectedDirection * 90.0f * t, 1e-2f)
            << "frame " << frame;
        ASSERT_NEAR(glm::distance(position, axis), 1.5f, 1e-4f) << "on the pipe's surface";
    }
}

// A snake entering exactly in the middle counts as being on the positive side.
INSTANTIATE_TEST_SUITE_P(Sides, RotationSenseTest,
                         ::testing::Values(SenseCase{-2.0f, -1.0f}, SenseCase{2.0f, 1.0f},
                                           SenseCase{0.0f, 1.0f}));

TEST(RotationMovement, EntersSpiralsTheLengthOfThePipeAndLeavesForTheExitPoint) {
    Pipe pipe;
    std::vector<std::string> logged;
    const platform::EventToken token = platform::Log::OnLine().Subscribe(
        [&](platform::LogLevel, std::string_view line) { logged.emplace_back(line); });
    // The listener is there only while the spiral is built and initialised, so the line looked for
    // has to come from entering and not from a later step.
    auto spiral = pipe.Enter({1.0f, 0.4f, 0});
    platform::Log::OnLine().Unsubscribe(token);
    EXPECT_NE(std::find(logged.begin(), logged.end(), "[BUG] Rotation Movement Started"),
              logged.end());

    int completions = 0;
    spiral->OnComplete.Subscribe([&] { ++completions; });
    // The entry point is the pipe's radius above Main. The snake's own radius is not part of it,
    // though it is part of the distance kept during the spiral.
    EXPECT_NEAR(glm::distance(spiral->EntryPoint(), glm::vec3(0, 1, 10)), 0.0f, 1e-6f);

    glm::vec3 position(1.0f, 0.4f, 0);
    int entryFrames = 0, rotationFrames = 0, exitFrames = 0;
    while (spiral->IsEntry() && entryFrames < 600) {
        const glm::vec3 moved = Drive(*spiral, position);
        // The entry may take a shorter step to land on its point, but never a longer one than the
        // plain forward speed allows.
        EXPECT_LE(glm::length(moved), kForward * STEP + 1e-5f);
        ++entryFrames;
    }
    EXPECT_LE(glm::distance(position, spiral->EntryPoint()), 0.1f);
    EXPECT_FLOAT_EQ(spiral->Progress(), 0.0f);

    while (spiral->IsRotation() && rotationFrames < 600) {
        Drive(*spiral, position);
        ++rotationFrames;
        // 15 frames at 0.1 units cover 1.5 of the 3 units, which is half.
        if (rotationFrames == 15) {
            EXPECT_NEAR(spiral->Progress(), 0.5f, 1e-4f);
        }
    }
    // 3 units at 0.1 a frame: the turn ends on the frame that passes the length.
    EXPECT_NEAR(rotationFrames, 31, 1);
    // The spiral ends by passing the length, and the progress is not cut back to 1.
    EXPECT_GT(spiral->Progress(), 1.0f);
    EXPECT_EQ(completions, 0);

    while (spiral->IsExit() && exitFrames < 600) {
        const glm::vec3 moved = Drive(*spiral, position);
        EXPECT_LE(glm::length(moved), kForward * STEP + 1e-5f);
        ++exitFrames;
        // IsExit is read after the call, so the flag and the event have to change within the same
        // call, neither a frame early nor a frame late.
        EXPECT_EQ(completions, spiral->IsExit() ? 0 : 1) << "completes on the call that arrives";
    }
    EXPECT_LE(glm::distance(position, glm::vec3(0, 0, 15)), 0.05f);

    EXPECT_EQ(Drive(*spiral, position), glm::vec3(0.0f));
    EXPECT_EQ(Drive(*spiral, position), glm::vec3(0.0f));
    // One completion on arrival and one for each of the two calls above.
    EXPECT_EQ(completions, 3) << "every call after the exit completes again";
    EXPECT_EQ(pipe.Main().LocalPosition(), glm::vec3(0, 0, 10)) << "only a copy moved";
}

TEST(RotationMovement, AFastSnakeStopsOnTheEntryAndExitPointsInsteadOfSwingingAcrossThem) {
    // A step of one unit a frame: far longer than twice either reach distance. Whatever the
    // starting distance, the snake must arrive and finish.
    for (float startZ : {0.0f, 0.33f, 0.5f, 0.77f}) {
        SCOPED_TRACE("start z " + std::to_string(startZ));
        Pipe pipe;
        auto spiral = pipe.Enter({0.3f, 0.4f, startZ});
        // Replaces the configuration given in Enter. With a step of 1, a snake 0.4 short of a
        // point would land 0.6 beyond it, then 0.4 short again, and so on for good. The start
        // positions vary the distance that is left for the last step.
        const game::MovementConfig fast = MakeConfig({{"_forwardSpeed", 30}});
        spiral->SetConfig(fast);
        int completions = 0;
        spiral->OnComplete.Subscribe([&] { ++completions; });
        glm::vec3 position(0.3f, 0.4f, startZ);
        for (int frame = 0; frame < 300 && completions == 0; ++frame)
            Drive(*spiral, position, 1.0f / 30.0f);
        EXPECT_EQ(completions, 1);
        EXPECT_LE(glm::distance(position, glm::vec3(0, 0, 15)), 0.05f);
    }
}

TEST(RotationMovement, TheSpiralFollowsThePipeWhenItMoves) {
    Pipe pipe;
    auto spiral = pipe.Enter({1.0f, 0.4f, 0});
    glm::vec3 position(1.0f, 0.4f, 0);
    for (int frame = 0; frame < 600 && spiral->IsEntry(); ++frame)
        Drive(*spiral, position);
    Drive(*spiral, position);
    // Moved in the middle of the spiral, after one step. The next one must use the new place of
    // the pipe and keep the progress made so far.
    pipe.root->SetPosition({4, 2, 0});
    Drive(*spiral, position);
    // Two steps in all: 6 x 2 / 60 = 0.2 further along the axis and 90 x 2 / 60 = 3 degrees round
    // it, both measured from the moved pipe.
    const glm::vec3 axis = glm::vec3(4, 2, 10 + 6.0f * 2.0f * STEP);
    EXPECT_NEAR(glm::distance(position, axis), 1.5f, 1e-4f);
    EXPECT_NEAR(AngleAroundAxis(position, axis), 90.0f * 2.0f * STEP, 1e-2f);
}

// --- who takes over from whom ---

enum class Kind { Push, BackwardPush, Suction, Path, Rotation };

// `active` is installed first and `proposed` second. `takesOver` tells whether the second one
// replaces the first.
struct RankCase {
    Kind active;
    Kind proposed;
    bool takesOver;
};

class RankTest : public ::testing::TestWithParam<RankCase> {
protected:
    RankTest() : world(MakeConfig()) {}
    // Makes a strategy with just enough arguments to exist. No frame is run, so directions,
    // durations and targets do not matter here, only how the kinds rank.
    std::shared_ptr<ISnakeMovement> Make(Kind kind) {
        switch (kind) {
            case Kind::Push:
                return std::make_shared<game::PushSnakeMovement>(world.config, BODY_RADIUS,
                                                                 glm::vec3(1, 0, 0), 1.0f);
            case Kind::BackwardPush:
                return std::make_shared<game::BackwardPushSnakeMovement>(world.config, BODY_RADIUS,
                                                                         glm::vec3(0, 0, -1), 1.0f);
            case Kind::Suction:
                return std::make_shared<game::SuctionSnakeMovement>(*world.snake);
            case Kind::Path:
                return std::make_shared<game::PathSnakeMovement>(
                    std::vector<platform::Node*>{world.snake});
            case Kind::Rotation:
                return pipe.Enter({});
        }
        return nullptr;
    }
    SteeringScene world;
    Pipe pipe;
};

TEST_P(RankTest, AStrategyTakesOverOnlyFromOneNoMoreImportant) {
    const RankCase& c = GetParam();
    auto active = Make(c.active);
    auto proposed = Make(c.proposed);
    world.movement->SetMovementModifier(active);
    world.movement->SetMovementModifier(proposed);
    // Compared by address. Both strategies are still held by the test, so the one that was refused
    // or replaced cannot have been freed and its address used again.
    EXPECT_EQ(world.movement->MovementModifier(), c.takesOver ? proposed.get() : active.get());
}

// Equal ranks replace each other. Push gives way to Path, Path to BackwardPush and BackwardPush to
// Push, so these three are level. Rotation and Suction give way to each other and are level too.
// The refused pairs put the second group above the first.
INSTANTIATE_TEST_SUITE_P(Pairs, RankTest,
                         ::testing::Values(RankCase{Kind::Suction, Kind::Push, false},
                                           RankCase{Kind::Rotation, Kind::BackwardPush, false},
                                           RankCase{Kind::Suction, Kind::Path, false},
                                           RankCase{Kind::Push, Kind::Path, true},
                                           RankCase{Kind::Path, Kind::BackwardPush, true},
                                           RankCase{Kind::BackwardPush, Kind::Push, true},
                                           RankCase{Kind::Path, Kind::Rotation, true},
                                           RankCase{Kind::Rotation, Kind::Suction, true},
                                           RankCase{Kind::Suction, Kind::Rotation, true}));

}  // namespace
