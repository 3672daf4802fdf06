// Steering runs every frame for every snake: once the physics world has settled, a step
// allocates nothing, whatever the step runs into.
#include <gtest/gtest.h>

#include "MovementTestSupport.h"
#include "testing/AllocationCounter.h"

using namespace movement_tests;
using platform::LayerType;

namespace {

TEST(SteeringAllocation, StepsOnRoadAtEdgesIntoObstaclesAndOverHolesAllocateNothing) {
    SteeringScene world(MakeConfig());
    AddBox(world.scene, "RoadA", LayerType::Ground, {0, -0.25f, 10}, {6, 0.5f, 20});
    AddBox(world.scene, "Hole", LayerType::Holes, {0, -0.25f, 25}, {6, 0.5f, 10}, true);
    AddBox(world.scene, "Obstacle", LayerType::Obstacles, {1.4f, 0.5f, 15}, {1, 1, 2}, true);
    platform::Scene::SetCurrent(&world.scene);
    game::SnakeMovement& movement = *world.movement;
    const glm::vec3 starts[] = {{0, 0.4f, 3}, {2.2f, 0.4f, 3}, {0, 0.4f, 15}, {0, 0.4f, 22}};
    auto run = [&] {
        for (const glm::vec3& start : starts) {
            world.Place(start);
            for (int i = 0; i < 10; ++i) {
                glm::vec3 step = movement.GetMovementVector(STEP, {0.1f, 0, 1});
                world.Place(world.Position() + step);
            }
        }
    };
    run();  // the physics world builds its caches on the first queries
    AllocationCounter counter;
    run();
    EXPECT_EQ(counter.Count(), 0);
}

}  // namespace
