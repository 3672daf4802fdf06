/*
 * Passes the position to the model first, because the root is then set on the front node's updated
 * place.
 */
#include "snake/movement/BackwardMovementApplier.h"

#include "platform/core/Node.h"
#include "snake/body/SnakeModel.h"

namespace game {

void BackwardMovementApplier::ApplyMovement(const glm::vec3& position) {
    _model.ApplyMovement(position);
    const SnakeNodeList& nodes = _model.Nodes();
    if (!nodes.empty())
        _snake.SetPosition(nodes.front()->Position);
}

}  // namespace game
