// The level props that hand a snake its scripted movements: a path element gives a path over
// its waypoints, a pipe its spiral, and a falling pipe tilts over with the spiral's progress.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "MovementTestSupport.h"
#include "level/FallingRotationElement.h"
#include "level/PathElement.h"
#include "level/RotationElement.h"
#include "platform/core/Errors.h"
#include "snake/movement/PathSnakeMovement.h"
#include "snake/movement/RotationMovement.h"

using namespace movement_tests;
using game::ISnakeMovement;

namespace {

// A bare scene stepping 1/60 s a frame, for the props' own updates.
class PropsScene : public ::testing::Test {
protected:
    PropsScene() : config(MakeConfig()) {
        platform::Time::Reset();
        platform::Time::SetFixedStep(STEP);
    }
    ~PropsScene() override {
        platform::Time::SetFixedStep(0.0f);
        platform::Time::Reset();
    }
    void Frame() {
        platform::Time::Advance(0.0f);
        scene.Frame();
    }
    // Moves the snake by the strategy's step, as the steering's applier does.
    glm::vec3 Drive(ISnakeMovement& movement) {
        movement.Position = snake;
        const glm::vec3 moved = movement.GetMovementVector(STEP, {});
        snake += moved;
        return moved;
    }
    // A pipe along +z from (0, 0, 10) with its points as children, radius 1, 6 units per
    // second, a quarter turn per second, 3 long, the exit 2 beyond its end.
    template <class Element>
    Element* AddPipe(const char* name) {
        platform::Node* pipe = scene.CreateNode(name);
        auto* element = pipe->AddComponent<Element>();
        element->_mainPoint = scene.CreateNode("Main", pipe);
        element->_mainPoint->SetLocalPosition({0, 0, 10});
        element->_exitPoint = scene.CreateNode("Exit", pipe);
        element->_exitPoint->SetLocalPosition({0, 0, 15});
        element->_radius = 1.0f;
        element->_forwardSpeed = 6.0f;
        element->_rotationSpeed = 90.0f;
        element->_length = 3.0f;
        return element;
    }

    game::MovementConfig config;
    platform::Scene scene;
    glm::vec3 snake{0.0f};
};

TEST_F(PropsScene, APathElementHandsOutAPathOverItsWaypoints) {
    platform::Node* prop = scene.CreateNode("Path");
    auto* element = prop->AddComponent<game::PathElement>();
    element->_points = {scene.CreateNode("A", prop), nullptr, scene.CreateNode("B", prop)};
    element->_points[0]->SetPosition({2, 0, 4});
    element->_points[2]->SetPosition({-1, 0, 8});

    std::shared_ptr<ISnakeMovement> movement = element->GetMovement();
    ASSERT_NE(dynamic_cast<game::PathSnakeMovement*>(movement.get()), nullptr);
    EXPECT_EQ(movement->Priority(), game::SnakeMovementPriorityType::Medium);
    EXPECT_NE(element->GetMovement(), movement) << "a new movement for every snake";
    movement->SetConfig(config);
    int completions = 0;
    movement->OnComplete.Subscribe([&] { ++completions; });
    float closestToA = 100.0f;
    for (int frame = 0; frame < 300 && completions == 0; ++frame) {
        Drive(*movement);
        closestToA = std::min(closestToA, glm::distance(snake, glm::vec3(2, 0, 4)));
    }
    EXPECT_EQ(completions, 1);
    EXPECT_LT(closestToA, 0.7f) << "it passed the first waypoint";
    EXPECT_LT(glm::distance(snake, glm::vec3(-1, 0, 8)), 0.7f) << "and ended at the last";
}

TEST_F(PropsScene, APipeHandsOutItsSpiralForTheSnakesPosition) {
    auto* pipe = AddPipe<game::RotationElement>("Pipe");
    snake = {-1.0f, 0.4f, 0};
    std::shared_ptr<ISnakeMovement> movement = pipe->GetMovement(snake);
    auto* spiral = dynamic_cast<game::RotationMovement*>(movement.get());
    ASSERT_NE(spiral, nullptr);
    EXPECT_EQ(movement->Priority(), game::SnakeMovementPriorityType::High);
    spiral->SetConfig(config);
    spiral->Initialize(0.25f);
    EXPECT_NEAR(glm::distance(spiral->EntryPoint(), glm::vec3(0, 1, 10)), 0.0f, 1e-6f);
    EXPECT_EQ(spiral->RotationDirection(), -1.0f) << "entered left of the centre";

    int completions = 0, rotationFrames = 0;
    movement->OnComplete.Subscribe([&] { ++completions; });
    for (int frame = 0; frame < 600 && completions == 0; ++frame) {
        const bool turning = !spiral->IsEntry() && spiral->IsRotation();
        Drive(*movement);
        if (turning) {
            ++rotationFrames;
            const glm::vec3 axis(0, 0, 10 + 0.1f * static_cast<float>(rotationFrames));
            ASSERT_NEAR(glm::distance(snake, axis), 1.25f, 1e-4f) << "radius plus the snake's";
        }
    }
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(rotationFrames, 31, 1) << "3 units at 6 per second";
    EXPECT_LE(glm::distance(snake, glm::vec3(0, 0, 15)), 0.05f);
}

TEST_F(PropsScene, APipeRestartsItsSpiralOnceNoSnakeHoldsItAndItRunsAsANewOne) {
    auto* pipe = AddPipe<game::RotationElement>("Pipe");
    auto* fresh = AddPipe<game::RotationElement>("Fresh");
    const glm::vec3 entering{1.5f, 0.4f, 0};
    // A spiral run to its end, its listener still subscribed, then let go of.
    std::shared_ptr<ISnakeMovement> first = pipe->GetMovement({-1.0f, 0.4f, 0});
    first->SetConfig(config);
    int stale = 0;
    first->OnComplete.Subscribe([&] { ++stale; });
    snake = {-1.0f, 0.4f, 0};
    for (int frame = 0; frame < 600 && stale == 0; ++frame)
        Drive(*first);
    ASSERT_EQ(stale, 1);
    const ISnakeMovement* used = first.get();
    first.reset();

    std::shared_ptr<ISnakeMovement> again = pipe->GetMovement(entering);
    std::shared_ptr<ISnakeMovement> other = fresh->GetMovement(entering);
    EXPECT_EQ(again.get(), used) << "the pipe's own spiral, restarted";
    EXPECT_NE(pipe->GetMovement(entering), again) << "a new one while a snake is on it";
    for (const auto& m : {again, other}) {
        m->SetConfig(config);
        static_cast<game::RotationMovement&>(*m).Initialize(0.25f);
    }
    int completions = 0;
    again->OnComplete.Subscribe([&] { ++completions; });
    glm::vec3 a = entering, b = entering;
    for (int frame = 0; frame < 600 && completions == 0; ++frame) {
        again->Position = a;
        other->Position = b;
        const glm::vec3 stepA = again->GetMovementVector(STEP, {});
        const glm::vec3 stepB = other->GetMovementVector(STEP, {});
        ASSERT_EQ(stepA, stepB) << "frame " << frame;
        a += stepA;
        b += stepB;
    }
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(stale, 1) << "the first snake's listener went with its spiral";
}

TEST_F(PropsScene, APipeMissingAPointIsReportedWithItsNodeAndField) {
    struct Case {
        const char* field;
        bool main, exit;
    };
    for (const Case& c : {Case{"_mainPoint", false, true}, Case{"_exitPoint", true, false}}) {
        SCOPED_TRACE(c.field);
        auto* pipe = AddPipe<game::RotationElement>("Broken");
        if (!c.main)
            pipe->_mainPoint = nullptr;
        if (!c.exit)
            pipe->_exitPoint = nullptr;
        try {
            pipe->GetMovement({});
            ADD_FAILURE() << "no error";
        } catch (const platform::NullReferenceError& e) {
            EXPECT_NE(std::string(e.what()).find("Broken"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
    }
}

TEST_F(PropsScene, AFallingPipeTiltsOverWithTheSpiralsProgressAndCarriesItAlong) {
    auto* pipe = AddPipe<game::FallingRotationElement>("FallingPipe");
    platform::Node* end = scene.CreateNode("End");
    end->SetEulerAngles({0, 90, 0});  // forward +x: the pipe falls over onto its side
    pipe->_endValue = end;
    platform::Node& node = pipe->GetNode();
    Frame();
    Frame();
    ASSERT_NEAR(glm::dot(node.Up(), glm::vec3(0, 1, 0)), 1.0f, 1e-6f) << "still before a snake";

    snake = {1.0f, 0.4f, 0};
    std::shared_ptr<ISnakeMovement> movement = pipe->GetMovement(snake);
    auto* spiral = dynamic_cast<game::RotationMovement*>(movement.get());
    ASSERT_NE(spiral, nullptr);
    EXPECT_EQ(pipe->Movement(), spiral);
    spiral->SetConfig(config);
    spiral->Initialize(0.5f);
    EXPECT_TRUE(pipe->IsActive());

    // The entry leaves the pipe upright; then it tilts as the spiral runs.
    while (spiral->IsEntry()) {
        Drive(*movement);
        Frame();
        ASSERT_NEAR(glm::dot(node.Up(), glm::vec3(0, 1, 0)), 1.0f, 1e-6f);
    }
    float tiltedBy = 0.0f;  // the progress the pipe stood at when the last step was taken
    while (spiral->Progress() < 0.5f) {
        tiltedBy = spiral->Progress();
        Drive(*movement);
        Frame();
    }
    const float progress = spiral->Progress();
    // Up turns a quarter turn onto +x, so the angle left to go is 90° × (1 - progress).
    EXPECT_NEAR(glm::dot(node.Up(), end->Forward()),
                std::cos(glm::radians(90.0f * (1.0f - progress))), 1e-4f);
    // The pipe falls about its own z axis, so the spiral's axis stays put, but the snake's
    // place around it turns with the pipe (-90° over the spiral) on top of its own turn
    // (+45° over the spiral, a quarter turn a second for half a second).
    const glm::vec3 axisPoint(0, 0, 10 + 3.0f * progress);
    EXPECT_NEAR(glm::distance(snake, axisPoint), 1.5f, 1e-4f);
    const glm::vec3 r = snake - axisPoint;
    EXPECT_NEAR(glm::degrees(std::atan2(-r.x, r.y)), -90.0f * tiltedBy + 45.0f * progress, 1e-2f);

    int completions = 0;
    movement->OnComplete.Subscribe([&] { ++completions; });
    for (int frame = 0; frame < 600 && completions == 0; ++frame) {
        Drive(*movement);
        Frame();
    }
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(glm::dot(node.Up(), end->Forward()), 1.0f, 1e-5f) << "fully over at the end";
    const glm::quat fallen = node.Rotation();
    Frame();
    EXPECT_EQ(node.Rotation(), fallen);
}

}  // namespace
