#pragma once
// A sideways shove after hitting an obstacle: the snake keeps running forward at full speed
// while the push curve drives it across the road, left or right by the sign of the direction's
// x. It keeps the steering's road-edge, slope and ground checks (no obstacle test sideways),
// with "Ground" alone as road: unlike steering, a push never counts a "Holes" area as road.
// Ends by time.
#include "platform/core/Curve.h"
#include "snake/movement/BaseSnakeMovement.h"

namespace game {

class PushSnakeMovement final : public BaseSnakeMovement {
public:
    // `config` must outlive the strategy (see ISnakeMovement::Config).
    PushSnakeMovement(const MovementConfig& config, float bodyRadius, const glm::vec3& direction,
                      float strength);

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
    float _duration;
    float _movementTime = 0.0f;
    float _strength;
};

}  // namespace game
