/*
 * Runs the chest's opening as a coroutine: Activate marks it activated at once, and the event
 * follows after the wait.
 */
#include "finish/FinishChestController.h"

#include "platform/anim/Animator.h"

namespace game {

void FinishChestController::Activate() {
    _isActivated = true;
    Routines().StartCoroutine(Open());
}

platform::Routine FinishChestController::Open() {
    if (_animator)
        _animator->SetTrigger(OPEN_TRIGGER_KEY);
    // Waits even without an animator, so the event still comes.
    co_await platform::WaitSeconds{_animationDuration};
    if (OnChestOpened.HasSubscribers())
        OnChestOpened.Invoke();
}

void FinishChestController::Reflect(platform::FieldVisitor& v) {
    v("_animator", _animator);
    v("_animationDuration", _animationDuration);
}

}  // namespace game
