/*
 * Runs an enemy snake on the shared base, with an input handler that steers it from the path
 * handler instead of touch. When the enemy dies, its whole node leaves the scene, not just its
 * controller.
 */
#include "snake/control/SnakeEnemyController.h"

#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "snake/control/EnemyInputHandler.h"
#include "snake/control/ISnakeBehaviour.h"

namespace game {

SnakeEnemyController::SnakeEnemyController(const MovementConfig& movementConfig,
                                           const SnakeConfig& snakeConfig, platform::Node& snake,
                                           PathSteeringHandler* steeringHandler)
    : SnakeControllerBase(movementConfig, snakeConfig, snake) {
    _inputHandler =
        std::make_unique<EnemyInputHandler>(Movement(), snake, steeringHandler, movementConfig);
}

void SnakeEnemyController::Dispose() {
    SnakeControllerBase::Dispose();
    UnsubscribeFromEvents();
}

void SnakeEnemyController::SetBehavior(ISnakeBehaviour& behaviour) {
    behaviour.Initialize(*this);
    behaviour.Behave();
}

void SnakeEnemyController::SnakeDied() {
    SnakeControllerBase::SnakeDied();
    // Destruction comes after the base death, so OnSnakeDied is raised while the node is still in
    // its scene.
    platform::Node& snake = Snake();
    if (platform::Scene* scene = snake.GetScene())
        scene->Destroy(&snake);
}

}  // namespace game
