/*
 * Asks the node that was hit for a RotationElement and returns the movement it gives for the
 * trigger's Position, or null when the node has none.
 */
#include "snake/control/SnakeRotationTrigger.h"

#include "level/RotationElement.h"
#include "platform/core/Node.h"
#include "snake/movement/ISnakeMovement.h"

namespace game {

std::shared_ptr<ISnakeMovement> SnakeRotationTrigger::TakeMovement(platform::Node& hit) {
    RotationElement* element = hit.GetComponent<RotationElement>();
    if (!element)
        return nullptr;
    return element->GetMovement(Position);
}

}  // namespace game
