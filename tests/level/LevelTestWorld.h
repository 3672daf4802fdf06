#pragma once
// The component world on the level tests' asset root (configs, materials, small prefabs), with
// stand-in snakes for the level's volumes to meet.
#include <string>

#include "platform/core/Layers.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/physics/SphereCollider.h"
#include "testing/ComponentWorld.h"
#include "testing/FakeSnakePlayer.h"

namespace level_tests {

using RecordingHaptics = testing_support::RecordingHaptics;

class LevelTestWorld : public testing_support::ComponentWorld {
public:
    LevelTestWorld() : ComponentWorld(COILRUN_TEST_ASSETS, "level-world") {
        assets.Components().Register<testing_support::FakeSnakePlayer>();
    }

    // A snake root on the layer "Snake" with a small volume; `player` gives it the player's
    // root component, so it is told apart from an enemy snake.
    platform::Node* Snake(const std::string& name, bool player, glm::vec3 at,
                          int layer = static_cast<int>(platform::LayerType::Snake)) {
        platform::Node* snake = scene.CreateNode(name);
        snake->SetLayer(layer);
        snake->SetPosition(at);
        snake->AddComponent<platform::SphereCollider>()->isTrigger = true;
        if (player)
            snake->AddComponent<testing_support::FakeSnakePlayer>();
        return snake;
    }
};

}  // namespace level_tests
