#pragma once
// The tuning record shared by every movement strategy ("_movementConfig" in
// Configs/GameConfig). The player's snake reads the loaded record; each enemy snake takes its
// own copy and changes its forward speed. The defaults are only a fallback that keeps a snake
// moving sanely when the asset is missing.
#include "platform/core/Curve.h"
#include "platform/core/Reflect.h"

namespace game {

class MovementConfig {
public:
    MovementConfig() = default;
    // Copies every value. The push curve is immutable once loaded, so a value copy stands in
    // for sharing it.
    MovementConfig(const MovementConfig& other) = default;
    MovementConfig& operator=(const MovementConfig& other) = default;

    // Sideways travel, in world units, for a drag across the whole screen width.
    float RoadWidth() const { return _roadWidth; }
    // Height above the snake root from which the ground rays and casts start.
    float RaycastHeightOffset() const { return _raycastHeightOffset; }
    // Margin beyond the body radius kept from the road edge.
    float BorderOffset() const { return _borderOffset; }
    // Height at which the root is held above the ground (by the ground cast's box, which adds
    // its own half height of 0.1).
    float GroundDistance() const { return _groundDistance; }
    // Fall acceleration, world units per second squared.
    float Gravity() const { return _gravityAcceleration; }
    // Forward speed at full throttle, world units per second.
    float ForwardSpeed() const { return _forwardSpeed; }
    void SetForwardSpeed(float speed) { _forwardSpeed = speed; }
    float SwallowSpeed() const { return _swallowSpeed; }
    // Push strength over the push's normalised time.
    const platform::Curve& PushCurve() const { return _pushCurve; }
    float PushDuration() const { return _pushDuration; }
    float BackwardPushStrength() const { return _backwardPushStrength; }
    float SidePushStrength() const { return _sidePushStrength; }

    // Steering sensitivity factor; the developer tools tune it at run time.
    float TorqueSpeed = 1.0f;

    // Reading from a data file also checks the values the steering cannot work with.
    void Reflect(platform::FieldVisitor& v);

private:
    float _roadWidth = 6.0f;
    float _raycastHeightOffset = 1.5f;
    float _borderOffset = 0.1f;
    float _groundDistance = 0.3f;
    float _gravityAcceleration = 30.0f;
    float _forwardSpeed = 11.0f;
    float _swallowSpeed = 10.0f;
    platform::Curve _pushCurve = platform::Curve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    float _pushDuration = 0.35f;
    float _backwardPushStrength = 500.0f;
    float _sidePushStrength = 1.0f;
};

}  // namespace game
