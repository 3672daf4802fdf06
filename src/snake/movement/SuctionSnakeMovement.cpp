#include "snake/movement/SuctionSnakeMovement.h"

#include "platform/core/Node.h"

namespace game {

glm::vec3 SuctionSnakeMovement::GetMovementVector(float, const glm::vec3&) {
    return _target.Position();
}

}  // namespace game
