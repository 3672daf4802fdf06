/*
 * Forwards each trigger callback to the same method of the parent's CollisionHandler, found anew
 * for every contact.
 */
#include "level/ContactRelay.h"

#include "level/CollisionHandler.h"
#include "platform/core/Node.h"

namespace game {

CollisionHandler* ContactRelay::Target() const {
    // Looks one level up only, and gives null for a component without a node or a node without a
    // parent.
    platform::Node* parent = node() ? node()->Parent() : nullptr;
    return parent ? parent->GetComponent<CollisionHandler>() : nullptr;
}

void ContactRelay::OnTriggerEnter(platform::Collider& other) {
    if (CollisionHandler* handler = Target())
        handler->OnTriggerEnter(other);
}

void ContactRelay::OnTriggerStay(platform::Collider& other) {
    if (CollisionHandler* handler = Target())
        handler->OnTriggerStay(other);
}

void ContactRelay::OnTriggerExit(platform::Collider& other) {
    if (CollisionHandler* handler = Target())
        handler->OnTriggerExit(other);
}

}  // namespace game
