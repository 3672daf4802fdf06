#pragma once
// Tuning of the snake's finish motion ("Configs/GameConfig" → _finishConfig): the approach
// speed curve, how much of the tail the climb keeps back, the spare length a stopping platform
// must offer, and the speeds on the chest platform and after turning back.
#include "platform/core/Curve.h"
#include "platform/core/Reflect.h"

namespace game {

struct FinishConfig {
    // Approach speed factor over 0 (far from the route's start) … 1 (arrived); its value at 1
    // also scales the climbing speed, so the two phases meet without a jump.
    platform::Curve _forwardSpeedMultiplier = platform::Curve::Constant(1.0f);
    float _tailLengthOnCylinder = 2.0f;
    float _distanceOffsetToCylinder = 0.5f;
    float _chestForwardSpeed = 6.0f;
    float _reverseMovementSpeed = 8.0f;
    float _reverseSpeedDistance = 0.5f;
    // Speed factor over the last _reverseSpeedDistance before the turn (0 … 1) and back.
    platform::Curve _reverseSpeedMultiplier = platform::Curve::Constant(1.0f);

    float GetForwardSpeedMultiplier(float t) const { return _forwardSpeedMultiplier.Evaluate(t); }
    float GetReverseSpeedMultiplier(float t) const { return _reverseSpeedMultiplier.Evaluate(t); }
    float TailLengthOnCylinder() const { return _tailLengthOnCylinder; }
    float DistanceOffsetToCylinder() const { return _distanceOffsetToCylinder; }
    float ChestForwardSpeed() const { return _chestForwardSpeed; }
    float ReverseMovementSpeed() const { return _reverseMovementSpeed; }
    float ReverseSpeedDistance() const { return _reverseSpeedDistance; }

    void Reflect(platform::FieldVisitor& v) {
        v("_forwardSpeedMultiplier", _forwardSpeedMultiplier);
        v("_tailLengthOnCylinder", _tailLengthOnCylinder);
        v("_distanceOffsetToCylinder", _distanceOffsetToCylinder);
        v("_chestForwardSpeed", _chestForwardSpeed);
        v("_reverseMovementSpeed", _reverseMovementSpeed);
        v("_reverseSpeedDistance", _reverseSpeedDistance);
        v("_reverseSpeedMultiplier", _reverseSpeedMultiplier);
    }
};

}  // namespace game
