/*
 * Places the front node at an absolute position and points it along the step.
 */
#include "snake/body/MovementApplier.h"

#include "platform/core/MathHelper.h"
#include "snake/body/SnakeModel.h"

namespace game {

void MovementApplier::ApplyMovement(const glm::vec3& newPosition) {
    SnakeNodeList& nodes = _model.Nodes();
    if (nodes.empty())
        return;
    SnakeNode& head = *nodes.front();
    // Taken before Position is overwritten, or the step would be zero.
    glm::vec3 d = platform::Normalize(newPosition - head.Position);
    head.Position = newPosition;
    head.Direction = d;
}

}  // namespace game
