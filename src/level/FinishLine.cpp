/*
 * Listens to a collision relay while enabled and reports the first contact by the player's snake
 * through OnPlayerFinished. The crossed flag ends the listening for good: later contacts are
 * ignored and enabling again does not subscribe.
 */
#include "level/FinishLine.h"

#include "level/CollisionHandler.h"
#include "level/PlayerContact.h"
#include "platform/core/Node.h"

namespace game {

FinishLine::FinishLine(const FinishLine& other)
    : ComponentT(other), _collisionHandler(other._collisionHandler) {}

void FinishLine::Reflect(platform::FieldVisitor& v) {
    v("_collisionHandler", _collisionHandler);
}

// Falls back to the line's own node while no relay is known.
platform::Node* FinishLine::FinishTrigger() const {
    return _collisionHandler ? &_collisionHandler->GetNode() : node();
}

void FinishLine::Awake() {
    if (!_collisionHandler)
        _collisionHandler = GetNode().GetComponent<CollisionHandler>();
}

void FinishLine::OnEnable() {
    if (_collisionHandler && !_isCrossed) {
        _enterToken = _collisionHandler->OnEnterTrigger.Subscribe(
            [this](platform::Collider& other) { OnEnter_Handler(other); });
    }
}

void FinishLine::OnDisable() {
    if (_collisionHandler)
        _collisionHandler->OnEnterTrigger.Unsubscribe(&_enterToken);
}

void FinishLine::OnEnter_Handler(platform::Collider& other) {
    if (_isCrossed || !PlayerSnakeOf(other))
        return;
    // The flag is set before the event is raised, so a subscriber that asks for Multiplier already
    // gets 1, not 0.
    _isCrossed = true;
    _collisionHandler->OnEnterTrigger.Unsubscribe(&_enterToken);
    if (OnPlayerFinished.HasSubscribers())
        OnPlayerFinished.Invoke();
}

}  // namespace game
