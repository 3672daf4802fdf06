/*
 * Takes the movement from the touched node's own PathElement, or returns null when it has none,
 * without looking at parents.
 */
#include "snake/control/SnakePathTrigger.h"

#include "level/PathElement.h"
#include "platform/core/Node.h"
#include "snake/movement/ISnakeMovement.h"

namespace game {

std::shared_ptr<ISnakeMovement> SnakePathTrigger::TakeMovement(platform::Node& hit) {
    PathElement* element = hit.GetComponent<PathElement>();
    if (!element)
        return nullptr;
    return element->GetMovement();
}

}  // namespace game
