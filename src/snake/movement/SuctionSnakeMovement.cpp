/*
 * Reports the target node's current position on each call, and Restart points it at another target
 * for reuse.
 */
#include "snake/movement/SuctionSnakeMovement.h"

#include "platform/core/Node.h"

namespace game {

void SuctionSnakeMovement::Restart(platform::Node& target) {
    OnComplete.Clear();
    Position = glm::vec3(0.0f);
    _target = &target;
}

glm::vec3 SuctionSnakeMovement::GetMovementVector(float, const glm::vec3&) {
    return _target->Position();
}

}  // namespace game
