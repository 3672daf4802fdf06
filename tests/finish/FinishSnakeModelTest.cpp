// The snake's motion at the finish: the approach to the route's start, then the climb with its
// multiplier reports, the stop and turn on the first platform that holds the snake, the run to
// the chest of a snake longer than every platform, and the finish cameras it steps through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FinishRoute.h"
#include "finish/FinishCamerasController.h"
#include "finish/FinishConfig.h"
#include "finish/FinishSnakeModel.h"
#include "finish/PrepareToFinishSnakeModel.h"
#include "platform/assets/JsonReader.h"
#include "snake/body/SnakeConfig.h"
#include "snake/movement/MovementConfig.h"
#include "testing/AllocationCounter.h"

using namespace game;
using finish_tests::BuildRoute;
using finish_tests::StraightBody;

namespace {

constexpr float kSpacing = 0.5f;
constexpr float kDt = 1.0f / 60.0f;

SnakeConfig Spacing(float d) {
    SnakeConfig config;
    platform::JsonReader::ReadRecord(nlohmann::json{{"_nodeDistance", d}}, config,
                                     platform::DataLocation{"finish-test", {}, {}});
    return config;
}

struct Climbed {
    std::vector<int> multipliers;
    int lastPlatformReports = 0;
    int completions = 0;
    bool hasChest = false;
    bool turnedBack = false;
    bool chestSpeedOnLastElement = true;
    int frames = 0;
};

class FinishSnakeModelTest : public ::testing::Test {
protected:
    FinishSnakeModelTest() : snakeConfig(Spacing(kSpacing)) {
        movement.SetForwardSpeed(10.0f);
        finish._chestForwardSpeed = 4.0f;
        finish._reverseSpeedMultiplier = platform::Curve::Linear(0.0f, 1.0f, 1.0f, 0.4f);
        platform::Node* holder = scene.CreateNode("Cameras");
        cameras = holder->AddComponent<FinishCamerasController>();
        for (int i = 0; i < 6; ++i) {
            platform::Node* stage = holder->AddChild("Stage" + std::to_string(i));
            stage->SetActive(false);
            cameras->_cameras.push_back(stage);
            platform::Node* end = holder->AddChild("End" + std::to_string(i));
            end->SetActive(false);
            cameras->_endCameras.push_back(end);
        }
    }

    // Climbs the shipped shape of route (five ramps, the chest platform last) with a body of
    // `count` nodes lying behind its start.
    Climbed Climb(int count, finish_tests::Route& route, SnakeNodeList& nodes,
                  long* allocations = nullptr) {
        nodes = StraightBody(route.path->StartPoint(), count, kSpacing);
        Climbed run;
        FinishSnakeModel::ModelArguments a;
        a.Nodes = &nodes;
        a.OriginalLength = kSpacing * static_cast<float>(count);
        a.FinishPath = route.path;
        a.SnakeConfig = &snakeConfig;
        a.MovementConfig = &movement;
        a.FinishConfig = &finish;
        a.CamerasController = cameras;
        a.CompleteCallback = [&run](bool chest) {
            ++run.completions;
            run.hasChest = chest;
        };
        a.FinishMultiplierCallback = [&run](int m) { run.multipliers.push_back(m); };
        a.OnLastPlatformCallback = [&run] { ++run.lastPlatformReports; };
        FinishSnakeModel model(a);
        model.Initialize();
        run.multipliers.reserve(8);
        while (!model.IsCompleted() && run.frames < 60 * 60) {
            if (model.IsMoveToEnd() && route.path->IsInLastElement(model.CurrentDistance()) &&
                model.CurrentSpeed() != finish.ChestForwardSpeed())
                run.chestSpeedOnLastElement = false;
            if (allocations) {
                AllocationCounter counter;
                model.Simulate(kDt);
                *allocations += counter.Count();
            } else {
                model.Simulate(kDt);
            }
            run.turnedBack = run.turnedBack || !model.IsForwardMove();
            ++run.frames;
        }
        // Reported once: further steps change nothing.
        model.Simulate(kDt);
        return run;
    }

    platform::Scene scene{"FinishSnakeModelTest"};
    SnakeConfig snakeConfig;
    MovementConfig movement;
    FinishConfig finish;
    FinishCamerasController* cameras = nullptr;
    const std::vector<float> platforms{3.0f, 5.0f, 7.0f, 9.0f, 11.0f, 4.0f};
};

TEST_F(FinishSnakeModelTest, ASnakeThatFitsOnTheFirstPlatformReportsOneTurnsAndCoils) {
    auto route = BuildRoute(scene, platforms);
    SnakeNodeList nodes;
    // 4 long: 2 kept back as the tail, the other 2 fit on the first platform (3) with room.
    const Climbed run = Climb(8, route, nodes);
    EXPECT_EQ(run.multipliers, (std::vector<int>{1}));
    EXPECT_EQ(run.completions, 1);
    EXPECT_FALSE(run.hasChest);
    EXPECT_TRUE(run.turnedBack);
    EXPECT_EQ(run.lastPlatformReports, 0);
    EXPECT_TRUE(cameras->_endCameras[0]->ActiveSelf()) << "the end camera of stage 0";
    EXPECT_FALSE(cameras->_cameras[0]->ActiveSelf());
}

TEST_F(FinishSnakeModelTest, ASnakeStoppingOnElementFourReportsUpToThreeAndEndsAtThatPlatform) {
    auto route = BuildRoute(scene, platforms);
    SnakeNodeList nodes;
    // 7.5 long: 5.5 climb, too much for the 5 platform (no 0.5 to spare), fine for the 7.
    const Climbed run = Climb(15, route, nodes);
    EXPECT_EQ(run.multipliers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(run.completions, 1);
    EXPECT_FALSE(run.hasChest);
    EXPECT_TRUE(run.turnedBack);
    EXPECT_EQ(run.lastPlatformReports, 0);
    EXPECT_EQ(cameras->CurrentIndex(), 2);
    EXPECT_TRUE(cameras->_endCameras[2]->ActiveSelf());
    // Backed up by the climbing length: the head is back where platform 4 begins, the body
    // wound down the ramp behind it.
    const glm::vec3 platformStart = route.platforms[2]->StartPoint();
    EXPECT_LT(glm::length(nodes.front()->Position - platformStart), 0.3f);
    EXPECT_LT(nodes.back()->Position.y, platformStart.y - 0.5f);
}

TEST_F(FinishSnakeModelTest, ASnakeLongerThanEveryPlatformRunsToTheChestWithoutTurning) {
    auto route = BuildRoute(scene, platforms);
    SnakeNodeList nodes;
    long allocations = 0;
    const Climbed run = Climb(30, route, nodes, &allocations);
    EXPECT_EQ(allocations, 0) << "the climb allocates nothing per frame";
    EXPECT_EQ(run.multipliers, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(run.lastPlatformReports, 1);
    EXPECT_EQ(run.completions, 1);
    EXPECT_TRUE(run.hasChest);
    EXPECT_FALSE(run.turnedBack);
    EXPECT_TRUE(run.chestSpeedOnLastElement) << "the chest platform is run at its own speed";
    EXPECT_LT(glm::length(nodes.front()->Position - route.path->EndPoint()), 0.2f);
    EXPECT_EQ(cameras->CurrentIndex(), 5);
    EXPECT_TRUE(cameras->_cameras[5]->ActiveSelf()) << "the chest stage's camera";
    // Every node that reached the route lies on it at its body length behind the head.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const float at = route.path->Length() - nodes[i]->NodeLength;
        EXPECT_LT(glm::length(nodes[i]->Position - route.path->GetPointAtDistance(at)), 0.1f)
            << "node " << i;
    }
}

TEST_F(FinishSnakeModelTest, TheApproachBringsTheHeadToTheTargetAndTheBodyFollows) {
    SnakeNodeList nodes = StraightBody({0.0f, 0.0f, 0.0f}, 12, kSpacing);
    const glm::vec3 target(3.0f, 0.0f, 6.0f);
    int completions = 0;
    PrepareToFinishSnakeModel::ModelArguments a;
    a.Nodes = &nodes;
    a.TargetPoint = target;
    a.SnakeConfig = &snakeConfig;
    a.FinishConfig = &finish;
    a.MovementConfig = &movement;
    a.CompleteCallback = [&completions] { ++completions; };
    PrepareToFinishSnakeModel model(a);
    model.Initialize();
    int frames = 0;
    while (!model.IsCompleted() && frames < 600) {
        model.Simulate(kDt);
        ++frames;
    }
    ASSERT_EQ(completions, 1);
    EXPECT_EQ(nodes.front()->Position, target);
    // 6.7 away at 10 per second: about 40 frames, plus the frame that reports arrival.
    EXPECT_NEAR(frames, 42, 2);
    for (std::size_t i = 1; i < nodes.size(); ++i)
        EXPECT_NEAR(glm::length(nodes[i]->Position - nodes[i - 1]->Position), kSpacing, 1e-4f);
    model.Simulate(kDt);
    EXPECT_EQ(completions, 1);

    // Starting on the target: done on the first frame.
    SnakeNodeList there = StraightBody(target, 3, kSpacing);
    a.Nodes = &there;
    int immediate = 0;
    a.CompleteCallback = [&immediate] { ++immediate; };
    PrepareToFinishSnakeModel atTarget(a);
    atTarget.Initialize();
    atTarget.Simulate(kDt);
    EXPECT_EQ(immediate, 1);
}

}  // namespace
