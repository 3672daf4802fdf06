#pragma once
// A pipe that tilts over while the snake spirals through it: from the rotation it had when the
// spiral began to the one that turns its up axis onto _endValue's forward axis, following the
// spiral's progress.
#include <glm/gtc/quaternion.hpp>

#include "level/RotationElement.h"

namespace game {

class FallingRotationElement
    : public platform::ComponentT<FallingRotationElement, RotationElement> {
public:
    static constexpr const char* kTypeName = "FallingRotationElement";

    FallingRotationElement() = default;
    FallingRotationElement(const FallingRotationElement& other);

    platform::Node* _endValue = nullptr;

    bool IsActive() const { return _isActive; }
    const glm::quat& TargetRotation() const { return _targetRotation; }
    const glm::quat& StartRotation() const { return _startRotation; }

    // The spiral has begun: the tilt runs from the element's rotation now.
    void BeginTilt();
    // The element's rotation for the spiral's progress (clamped to 0 … 1).
    void SetTiltProgress(float progress);

    void Reflect(platform::FieldVisitor& v) override;

private:
    bool _isActive = false;
    glm::quat _targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat _startRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace game
