/*
 * Turns the steering handler's input at the snake's current position into this frame's movement,
 * yielding zero when inactive or without a handler.
 */
#include "snake/control/EnemyInputHandler.h"

#include <glm/gtx/norm.hpp>

#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "snake/movement/MovementConfig.h"
#include "snake/movement/PathSteeringHandler.h"
#include "snake/movement/SnakeMovement.h"

namespace game {

bool EnemyInputHandler::HandleInput(glm::vec3& movement) {
    if (!_isActive || !_steeringHandler) {
        movement = glm::vec3(0.0f);
        return false;
    }
    const float dt = platform::Time::DeltaTime();
    // The same frame time goes to the steering and the movement, so both advance by one step.
    const glm::vec3 input = _steeringHandler->GetInputVector(_playerTransform.Position(), dt,
                                                             _movementConfig.RoadWidth());
    movement = _movement.GetMovementVector(dt, input);
    return glm::length2(movement) != 0.0f;
}

}  // namespace game
