#pragma once
// An obstacle animation that its group (ObstaclesController) starts, at once or when the
// player arrives. It runs from StartAnimation until the level is unloaded or StopAnimation.
// StartAnimation waits the animation's start delay on the game's routine runner (in a scene
// without the game's services, such as the prefab viewer, on the component's own routines),
// then builds the loop with RefreshTween.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/RoutineScheduler.h"

namespace game {

class ICoroutineRunnerService;

class AnimationControllerBase : public platform::Component {
public:
    // Replaces a pending start.
    virtual void StartAnimation();
    virtual void StopAnimation() = 0;
    // Builds the loop now, replacing the running one.
    virtual void RefreshTween() = 0;

    void Awake() override;

protected:
    AnimationControllerBase() = default;
    AnimationControllerBase(const AnimationControllerBase& other) : platform::Component(other) {}

    virtual float AnimationStartDelay() const = 0;
    void StopStartRoutine();
    // From OnDestroy, once the loop is killed: while the scene is torn down the runner may be
    // gone already, and stops every routine itself.
    void ReleaseStartRoutine();

private:
    platform::Routine StartAfterDelay(float delay);

    ICoroutineRunnerService* _routineRunner = nullptr;
    platform::RoutineHandle _animationRoutine;
};

}  // namespace game
