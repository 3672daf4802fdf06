/*
 * Runs the delayed start of an obstacle animation and keeps the handle of the one pending start.
 * StartAnimation cancels that start and schedules another, which ends in RefreshTween.
 */
#include "level/AnimationControllerBase.h"

#include "framework/IService.h"
#include "framework/ServicesHub.h"
#include "platform/core/Scene.h"

namespace game {

void AnimationControllerBase::Awake() {
    // With no container the runner stays null, and the methods below use the component's own
    // routines.
    if (ServicesHub::Container)
        _routineRunner = &ServicesHub::Container->Resolve<ICoroutineRunnerService>();
}

void AnimationControllerBase::StartAnimation() {
    StopStartRoutine();
    if (_routineRunner)
        _animationRoutine = _routineRunner->StartCoroutine(StartAfterDelay(AnimationStartDelay()));
    else
        _animationRoutine = Routines().StartCoroutine(StartAfterDelay(AnimationStartDelay()));
}

platform::Routine AnimationControllerBase::StartAfterDelay(float delay) {
    co_await platform::WaitSeconds{delay};
    // Cleared before RefreshTween, so that a stop called from there does not try to stop the
    // routine it is running in.
    _animationRoutine = {};
    RefreshTween();
}

void AnimationControllerBase::StopStartRoutine() {
    if (!_animationRoutine.Valid())
        return;
    if (_routineRunner)
        _routineRunner->StopCoroutine(_animationRoutine);
    else if (GetScene())
        Routines().StopCoroutine(_animationRoutine);
    _animationRoutine = {};
}

void AnimationControllerBase::ReleaseStartRoutine() {
    platform::Scene* scene = GetScene();
    if (scene && scene->IsTearingDown()) {
        // Only the handle is dropped here; the runner is not touched.
        _animationRoutine = {};
        return;
    }
    StopStartRoutine();
}

}  // namespace game
