/*
 * Passes the frame time and the current input vector to the snake's movement, or yields zero
 * without calling it while the handler is inactive.
 */
#include "snake/control/PlayerInputHandler.h"

#include <glm/gtx/norm.hpp>

#include "framework/InputService.h"
#include "platform/core/Time.h"
#include "snake/movement/SnakeMovement.h"

namespace game {

bool PlayerInputHandler::HandleInput(glm::vec3& movement) {
    if (!_isActive) {
        movement = glm::vec3(0.0f);
        return false;
    }
    movement =
        _movement.GetMovementVector(platform::Time::DeltaTime(), _inputService.InputVector());
    return glm::length2(movement) != 0.0f;
}

}  // namespace game
