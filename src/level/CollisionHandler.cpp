/*
 * Raises each trigger callback again as the matching event, passing the other collider on
 * unchanged. ContactRelay calls these methods directly, so subscribers also hear contacts of child
 * nodes.
 */
#include "level/CollisionHandler.h"

namespace game {

void CollisionHandler::OnTriggerEnter(platform::Collider& other) {
    if (OnEnterTrigger.HasSubscribers())
        OnEnterTrigger.Invoke(other);
}

void CollisionHandler::OnTriggerStay(platform::Collider& other) {
    if (OnStayTrigger.HasSubscribers())
        OnStayTrigger.Invoke(other);
}

void CollisionHandler::OnTriggerExit(platform::Collider& other) {
    if (OnExitTrigger.HasSubscribers())
        OnExitTrigger.Invoke(other);
}

}  // namespace game
