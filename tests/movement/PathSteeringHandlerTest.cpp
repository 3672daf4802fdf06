// An enemy's steering input along its authored path: a bounded drag towards a target running
// ahead on the path, full throttle towards it, nothing at the path's end.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "snake/movement/PathSteeringHandler.h"

using game::PathSteeringHandler;

namespace {

// Asks a path-following handler for its input at chosen world positions and compares the answer
// with worked values; the enemy itself is never moved. The fixture resets the global clock and
// input, then hangs enemies under a level node shifted to x 5. A path is handed over before its
// enemy joins the scene, and one frame must run before the handler is queried. Path points are in
// the parent's space while queried positions are in world space, so the shift shows whether the
// conversion took place.
constexpr float kStep = 1.0f / 60.0f;

class PathSteeringTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Time::Reset();
        platform::Time::SetFixedStep(kStep);
        platform::Input::Reset();  // 540 pixels wide: a tenth is 54
        level = scene.CreateNode("Level");
        // Off the origin on purpose: a path left in the parent's space would run at world x 0, not
        // 5.
        level->SetPosition({5, 0, 0});
    }
    void TearDown() override {
        // The clock is global, so the fixed step is cleared to keep it from leaking into later
        // tests.
        platform::Time::SetFixedStep(0.0f);
        platform::Time::Reset();
    }

    // An enemy under `parent` whose path runs through `points` (in the parent's space).
    PathSteeringHandler* AddEnemy(platform::Node* parent, std::vector<glm::vec3> points) {
        auto enemy = platform::Node::Create("Enemy");
        auto* handler = enemy->AddComponent<PathSteeringHandler>();
        // The path has to be set before the node is added, because a handler that wakes without
        // one logs an error.
        handler->SetPath(std::move(points));
        scene.Add(std::move(enemy), parent);
        Frame();  // Start
        return handler;
    }
    void Frame() {
        platform::Time::Advance(0.0f);
        scene.Frame();
    }

    platform::Scene scene;
    platform::Node* level = nullptr;
};

TEST_F(PathSteeringTest, InputDragsTowardsTheTargetAheadAndStopsAtTheEnd) {
    // Straight along the track at world x = 5, z 0 .. 100.
    PathSteeringHandler* handler = AddEnemy(level, {{0, 0, 0}, {0, 0, 50}, {0, 0, 100}});
    // The expected drags below divide by this 54, so nothing after it means much if it differs.
    ASSERT_EQ(handler->ScreenWidth(), 54);
    struct Case {
        const char* name;
        glm::vec3 position;
        glm::vec3 expected;
    };
    // Drag is the sideways offset over 54, capped at 0.1: one unit gives 0.0185, while 15 units
    // would give 0.278 and is cut. At z 99.5 the target is at 99.75, still ahead; at 99.8 it would
    // pass 100, so the throttle drops to 0.
    const std::vector<Case> cases = {
        {"on the path", {5, 0, 10}, {0, 0, 1}},
        {"a unit left of it", {4, 0, 10}, {1.0f / 54.0f, 0, 1}},
        {"far left: a tenth of the screen at most", {-10, 0, 10}, {0.1f, 0, 1}},
        {"far right", {20, 0, 10}, {-0.1f, 0, 1}},
        {"target 0.25 short of the end", {5, 0, 99.5f}, {0, 0, 1}},
        {"target at the end", {5, 0, 99.8f}, {0, 0, 0}},
        {"past the end", {5, 0, 103}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 15 units per second: the target runs 0.25 ahead in a frame. The road width is
        // not used.
        glm::vec3 input = handler->GetInputVector(c.position, kStep, 123.0f);
        EXPECT_NEAR(input.x, c.expected.x, 1e-5f);
        EXPECT_EQ(input.y, 0.0f);
        EXPECT_EQ(input.z, c.expected.z);
    }
}

TEST_F(PathSteeringTest, APathLeadingBackAlongTheTrackGivesReverseThrottle) {
    PathSteeringHandler* handler = AddEnemy(level, {{0, 0, 100}, {0, 0, 0}});
    // From z 50 the target lies at 49.75, behind the enemy in world z, hence throttle -1.
    EXPECT_EQ(handler->GetInputVector({5, 0, 50}, kStep, 0.0f), glm::vec3(0, 0, -1));
}

TEST_F(PathSteeringTest, EachCopyPlacesItsPathFromItsOwnParent) {
    auto enemy = platform::Node::Create("Enemy");
    enemy->AddComponent<PathSteeringHandler>()->SetPath({{0, 0, 0}, {0, 0, 100}});
    platform::Node* other = scene.CreateNode("OtherLevel");
    other->SetPosition({-3, 0, 0});
    // Both copies come from one prototype that never enters the scene itself.
    platform::Node* a = scene.Instantiate(*enemy, level);
    platform::Node* b = scene.Instantiate(*enemy, other);
    Frame();
    const glm::vec3 startA = a->GetComponent<PathSteeringHandler>()->Path().StartPoint();
    const glm::vec3 startB = b->GetComponent<PathSteeringHandler>()->Path().StartPoint();
    EXPECT_NEAR(glm::distance(startA, glm::vec3(5, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(startB, glm::vec3(-3, 0, 0)), 0.0f, 1e-5f);
    // On the first copy's path at x 5 the offset would be 8 units and the drag a full 0.1.
    const glm::vec3 input =
        b->GetComponent<PathSteeringHandler>()->GetInputVector({-3, 0, 10}, kStep, 0.0f);
    EXPECT_NEAR(input.x, 0.0f, 1e-6f) << "on its own path";
    EXPECT_EQ(input.z, 1.0f);
}

TEST_F(PathSteeringTest, AnEnemyWithoutAPathIsReportedWithItsNodeWhenItWakes) {
    std::vector<std::string> errors;
    auto token =
        platform::Log::OnLine().Subscribe([&](platform::LogLevel level, std::string_view line) {
            if (level == platform::LogLevel::Error)
                errors.emplace_back(line);
        });
    auto enemy = platform::Node::Create("Enemy");
    enemy->AddComponent<PathSteeringHandler>();
    // No frame is run afterwards: the error has to be logged while the node is being added.
    scene.Add(std::move(enemy), level);
    // The handler refers to the local list and the log is global, so it is detached before an
    // assertion can leave the test.
    platform::Log::OnLine().Unsubscribe(token);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Level/Enemy"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("_path needs at least 2 points, got 0"), std::string::npos)
        << errors[0];
}

}  // namespace
