/*
 * Places the last node at an absolute position and points it along the step.
 */
#include "snake/body/ReversedMovementApplier.h"

#include "platform/core/MathHelper.h"
#include "snake/body/SnakeModel.h"

namespace game {

void ReversedMovementApplier::ApplyMovement(const glm::vec3& newPosition) {
    SnakeNodeList& nodes = _model.Nodes();
    if (nodes.empty())
        return;
    SnakeNode& tail = *nodes.back();
    // Needs the old Position, so it comes before the write below.
    glm::vec3 d = platform::Normalize(newPosition - tail.Position);
    tail.Position = newPosition;
    tail.Direction = d;
}

}  // namespace game
