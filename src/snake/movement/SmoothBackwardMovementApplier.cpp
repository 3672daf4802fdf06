/*
 * Moves the model by its last node and then places the snake's root on the first one; an empty
 * model leaves both untouched.
 */
#include "snake/movement/SmoothBackwardMovementApplier.h"

#include "platform/core/Node.h"
#include "snake/body/SnakeModel.h"

namespace game {

void SmoothBackwardMovementApplier::ApplyMovement(const glm::vec3& movement) {
    const SnakeNodeList& nodes = _model.Nodes();
    if (nodes.empty())
        return;
    _model.ApplyMovement(nodes.back()->Position + movement);
    _snake.SetPosition(nodes.front()->Position);
}

}  // namespace game
