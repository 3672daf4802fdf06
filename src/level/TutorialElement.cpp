/*
 * Turns the enter and exit events of a trigger volume into the start and finish of a tutorial
 * step, for the player's snake only. Awake finds the volume's handler and registers the element
 * with TutorialService; enabling and disabling then add and drop the subscriptions. The first exit
 * of the player sets _isFinished, and from then on OnEnable no longer subscribes.
 */
#include "level/TutorialElement.h"

#include "framework/ServicesHub.h"
#include "framework/TutorialService.h"
#include "level/CollisionHandler.h"
#include "level/PlayerContact.h"
#include "platform/core/Node.h"

namespace game {

// _isFinished, the tokens and the event subscribers are not copied, so a copy starts unfinished
// and unheard.
TutorialElement::TutorialElement(const TutorialElement& other)
    : ComponentT(other),
      _step(other._step),
      _type(other._type),
      _collisionHandler(other._collisionHandler) {}

void TutorialElement::Reflect(platform::FieldVisitor& v) {
    v("_step", _step);
    v("_type", _type);
    v("_collisionHandler", _collisionHandler);
}

void TutorialElement::Awake() {
    // Has to happen before OnEnable, since Subscribe does nothing without a handler.
    if (!_collisionHandler)
        _collisionHandler = GetNode().GetComponent<CollisionHandler>();
    // Viewers and the level checker build levels without the game's services.
    if (ServicesHub::Container && ServicesHub::Container->IsServicesInitialized())
        ServicesHub::Container->Resolve<TutorialService>().RegisterTutorialElement(*this);
}

void TutorialElement::OnEnable() {
    if (!_isFinished)
        Subscribe();
}

void TutorialElement::OnDisable() {
    Unsubscribe();
}

void TutorialElement::Subscribe() {
    if (!_collisionHandler)
        return;
    _enterToken = _collisionHandler->OnEnterTrigger.Subscribe(
        [this](platform::Collider& other) { OnEnter_Handler(other); });
    _exitToken = _collisionHandler->OnExitTrigger.Subscribe(
        [this](platform::Collider& other) { OnExit_Handler(other); });
}

void TutorialElement::Unsubscribe() {
    if (!_collisionHandler)
        return;
    _collisionHandler->OnEnterTrigger.Unsubscribe(&_enterToken);
    _collisionHandler->OnExitTrigger.Unsubscribe(&_exitToken);
}

void TutorialElement::OnEnter_Handler(platform::Collider& other) {
    if (PlayerSnakeOf(other) && OnStepStarted.HasSubscribers())
        OnStepStarted.Invoke();
}

void TutorialElement::OnExit_Handler(platform::Collider& other) {
    if (!PlayerSnakeOf(other))
        return;
    // The state is settled before subscribers are told, so one that reads IsFinished or switches
    // the element off and on finds it finished and not listening again.
    Unsubscribe();
    _isFinished = true;
    if (OnStepFinished.HasSubscribers())
        OnStepFinished.Invoke();
}

}  // namespace game
