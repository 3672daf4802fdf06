/*
 * Turns elapsed time into a sideways and forward step, then passes that step through the
 * road-edge, slope and ground checks inherited from the base strategy. Construction and Restart
 * apply the same settings, but Restart must also clear the inherited state and the clock left by
 * the previous push.
 */
#include "snake/movement/PushSnakeMovement.h"

#include "snake/movement/PushTime.h"

namespace game {

PushSnakeMovement::PushSnakeMovement(const MovementConfig& config, float bodyRadius,
                                     const glm::vec3& direction, float strength)
    : _pushPowerCurve(config.PushCurve()),
      _direction(direction),
      _duration(config.PushDuration()),
      _strength(strength) {
    SetConfig(config);
    Initialize(platform::LayerMask::GetMask({"Ground"}), bodyRadius, config.BorderOffset());
}

void PushSnakeMovement::Restart(const MovementConfig& config, float bodyRadius,
                                const glm::vec3& direction, float strength) {
    ResetState();
    _pushPowerCurve = config.PushCurve();
    _direction = direction;
    _duration = config.PushDuration();
    _movementTime = 0.0f;
    _strength = strength;
    SetConfig(config);
    Initialize(platform::LayerMask::GetMask({"Ground"}), bodyRadius, config.BorderOffset());
}

glm::vec3 PushSnakeMovement::GetMovementVector(float timeStep, const glm::vec3&) {
    const MovementConfig& config = Config();
    // Advanced before the curve is read: with a duration of 0.35 and steps of 0.1, the fourth call
    // reaches 0.4, samples the curve at its clamped end and completes.
    _movementTime += timeStep;
    const float p =
        _pushPowerCurve.Evaluate(PushTime(_movementTime, _duration)) * _direction.x * timeStep;
    const float forward = config.ForwardSpeed() * timeStep;
    glm::vec3 movement{config.RoadWidth() * p * _strength, 0.0f, forward};
    movement = CheckRoadBounds(movement);
    movement = CheckForwardMovement(movement, forward);
    glm::vec3 result;
    CheckGround(movement, timeStep, result);
    // Checked after the step is computed, so the completing frame still moves the snake.
    if (_movementTime >= _duration)
        Complete();
    return result;
}

}  // namespace game
