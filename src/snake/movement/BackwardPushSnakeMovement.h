#pragma once
// A shove straight back after running head-on into an obstacle. The step drives the tail
// (the controller's backward applier), so the body is dragged back tail first, with the
// steering's road-edge, slope and ground checks and "Ground" only underfoot. The frame time
// enters the step twice: each frame's step grows with the square of the frame time, so the
// distance covered per second does depend on the frame rate. Ends by time.
#include "platform/core/Curve.h"
#include "snake/movement/BaseSnakeMovement.h"

namespace game {

class BackwardPushSnakeMovement final : public BaseSnakeMovement {
public:
    // `config` must outlive the strategy (see ISnakeMovement::Config).
    BackwardPushSnakeMovement(const MovementConfig& config, float bodyRadius,
                              const glm::vec3& direction, float strength);

    SnakeMovementPriorityType Priority() const override {
        return SnakeMovementPriorityType::Medium;
    }
    // The input is ignored. Raises OnComplete on the frame the push's time is used up.
    glm::vec3 GetMovementVector(float timeStep, const glm::vec3& input) override;

    float MovementTime() const { return _movementTime; }
    // Starts the strategy over as if new with these arguments, for a pooled one that no
    // movement holds any more; the curve's storage is reused.
    void Restart(const MovementConfig& config, float bodyRadius, const glm::vec3& direction,
                 float strength);

private:
    platform::Curve _pushPowerCurve;
    glm::vec3 _direction;
    float _strength;
    float _duration;
    float _movementTime = 0.0f;
};

}  // namespace game
