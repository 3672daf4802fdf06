// A running level allocates nothing frame to frame: the snake steering down an open road with
// the HUD, its sensors, the camera and the level plates all live, an enemy crawling ahead and a
// blade sliding further on.
#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "framework/GameBootstrapper.h"
#include "framework/states/GameStateMachine.h"
#include "framework/states/GameStates.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "snake/control/SnakeEnemy.h"
#include "testing/AllocationCounter.h"
#include "testing/HeadlessRun.h"

using namespace game;

namespace {

TEST(SteadyRun, FramesOfARunningLevelAllocateNothing) {
    // The finger goes down on the menu, then sweeps left and right while the count runs.
    game::CommandLine c = testing_support::HeadlessRun("steady-run",
                                                       "1.0 down 270 700\n"
                                                       "3.1 move 330 700\n"
                                                       "3.4 move 220 700\n"
                                                       "3.7 move 270 700\n",
                                                       10.0, "Levels/Test/OpenRoad");
    GameApp app(c);
    while (platform::Time::TimeSinceStart() < 3.0 && !app.ShouldStop())
        app.Frame(0.0f);
    ASSERT_NE(GameBootstrapper::Instance(), nullptr);
    ASSERT_NE(dynamic_cast<GameplayState*>(
                  GameBootstrapper::Instance()->GameStateMachine().CurrentState()),
              nullptr)
        << "the level is being played";
    auto enemies = app.ActiveScene()->FindAll<SnakeEnemy>();
    ASSERT_EQ(enemies.size(), 1u);
    platform::Node* enemy = &enemies[0]->GetNode();
    ASSERT_NE(enemy, nullptr);
    const float enemyStart = enemy->Position().z;
    long allocations = 0;
    {
        AllocationCounter counter;
        for (int frame = 0; frame < 60; ++frame)
            app.Frame(0.0f);
        allocations = counter.Count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(enemy->Position().z, enemyStart + 1.0f) << "the enemy crawled during the count";
    EXPECT_NE(dynamic_cast<GameplayState*>(
                  GameBootstrapper::Instance()->GameStateMachine().CurrentState()),
              nullptr)
        << "still playing at the end of the count";
}

}  // namespace
