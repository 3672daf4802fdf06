/*
 * Turns a push direction, a strength and a power curve over time into a step per frame, then runs
 * it through the base class's road, slope and ground checks. Restart sets the same state as the
 * constructor, so a pooled object behaves like a new one.
 */
#include "snake/movement/BackwardPushSnakeMovement.h"

#include "snake/movement/PushTime.h"

namespace game {

BackwardPushSnakeMovement::BackwardPushSnakeMovement(const MovementConfig& config, float bodyRadius,
                                                     const glm::vec3& direction, float strength)
    : _pushPowerCurve(config.PushCurve()),
      _direction(direction),
      _strength(strength),
      _duration(config.PushDuration()) {
    SetConfig(config);
    Initialize(platform::LayerMask::GetMask({"Ground"}), bodyRadius, config.BorderOffset());
}

void BackwardPushSnakeMovement::Restart(const MovementConfig& config, float bodyRadius,
                                        const glm::vec3& direction, float strength) {
    // Drops the previous user's OnComplete subscribers, who would otherwise be told when this new
    // push ends.
    ResetState();
    _pushPowerCurve = config.PushCurve();
    _direction = direction;
    _strength = strength;
    _duration = config.PushDuration();
    _movementTime = 0.0f;
    SetConfig(config);
    Initialize(platform::LayerMask::GetMask({"Ground"}), bodyRadius, config.BorderOffset());
}

glm::vec3 BackwardPushSnakeMovement::GetMovementVector(float timeStep, const glm::vec3&) {
    _movementTime += timeStep;
    // With a unit direction, a curve value of 1, strength 100 and a frame of 0.02 s, `p` is 0.02
    // here and 0.04 after the next line.
    float p = _pushPowerCurve.Evaluate(PushTime(_movementTime, _duration)) *
              glm::length(_direction) * timeStep;
    p = p * timeStep * _strength;
    glm::vec3 movement{_direction.x * p, 0.0f, _direction.z * p};
    movement = CheckRoadBounds(movement);
    movement = CheckForwardMovement(movement, Config().ForwardSpeed() * timeStep);
    glm::vec3 result;
    CheckGround(movement, timeStep, result);
    // The step is already in a local, so a handler that removes the strategy does not alter this
    // frame's movement.
    if (_movementTime >= _duration)
        Complete();
    return result;
}

}  // namespace game
