/*
 * Moves the root by the step, then gives the model the root's resulting position, not the step
 * itself.
 */
#include "snake/movement/ForwardMovementApplier.h"

#include "platform/core/Node.h"
#include "snake/body/SnakeModel.h"

namespace game {

void ForwardMovementApplier::ApplyMovement(const glm::vec3& movement) {
    _snake.SetPosition(_snake.Position() + movement);
    _model.ApplyMovement(_snake.Position());
}

}  // namespace game
