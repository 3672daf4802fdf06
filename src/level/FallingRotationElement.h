#pragma once
// A pipe that tilts over while the snake spirals through it: from the rotation it had when the
// spiral began to the one that turns its up axis onto _endValue's forward axis, following the
// spiral's progress every frame. A spiral begun later (another snake) starts the tilt again
// from wherever the pipe then stands. The spiral followed is the one the pipe handed out last,
// which the pipe owns (see RotationElement), so it is there for as long as the pipe is.
#include <glm/gtc/quaternion.hpp>
#include <memory>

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

    // The base's spiral, which this pipe then follows.
    std::shared_ptr<ISnakeMovement> GetMovement(const glm::vec3& position) override;
    // The spiral being followed, or null before the first.
    const RotationMovement* Movement() const {
        return _followsSpiral ? OwnMovement().get() : nullptr;
    }

    void Update() override;
    void Reflect(platform::FieldVisitor& v) override;

private:
    // A spiral was handed out: the pipe follows the one it handed out last.
    bool _followsSpiral = false;
    bool _isActive = false;
    glm::quat _targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat _startRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // The progress last applied: a finished spiral leaves the pipe's transform alone.
    float _appliedProgress = -1.0f;
};

}  // namespace game
