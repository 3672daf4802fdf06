#pragma once
// Turns an obstacle's part in steps about its own local z axis, forever: after
// _animationStartDelay each loop waits startPointDelay and turns the part by rotationAngle
// degrees in rotationDuration; an Interval rotation then waits endPointDelay and turns back by
// the same angle, any other type keeps turning the same way, one step per loop. Steps add to
// the part's rotation: a loop that starts again carries on from where the last one ended.
#include "level/AnimationControllerBase.h"
#include "level/RotationType.h"
#include "platform/core/Curve.h"
#include "platform/core/Ease.h"
#include "platform/core/Sequence.h"

namespace platform {
class Node;
}

namespace game {

class ICoroutineRunnerService;

class ObstacleRotationController
    : public platform::ComponentT<ObstacleRotationController, AnimationControllerBase> {
public:
    static constexpr const char* kTypeName = "ObstacleRotationController";

    ObstacleRotationController() = default;
    // A copy has the authored fields only: no loop and no start routine of its own.
    ObstacleRotationController(const ObstacleRotationController& other);

    platform::Node* rotationGameObject = nullptr;
    bool _shouldUseCustomEase = false;
    platform::Curve animationCurve;
    platform::Ease _ease = platform::Ease::Linear;
    float rotationAngle = 90.0f;
    float rotationDuration = 1.0f;
    RotationType rotationType = RotationType::Always;
    float startPointDelay = 0.0f;
    float endPointDelay = 0.0f;
    float _animationStartDelay = 0.0f;

    platform::Node* RotationGameObject() const { return rotationGameObject; }
    float RotationAngle() const { return rotationAngle; }

    // Jumps the loop to its end, discards it and stops a pending start.
    void StopAnimation() override;
    void RefreshTween() override;

    bool IsAnimating() const { return _rotationSequence.IsActive(); }

    void OnDestroy() override;
    void Reflect(platform::FieldVisitor& v) override;

protected:
    float AnimationStartDelay() const override { return _animationStartDelay; }

private:
    platform::TweenHandle Step(float angle);
    void ApplyTurn(float degrees);

    platform::Sequence _rotationSequence;
    // The part's rotation when the loop was built, the angle turned since (degrees, kept
    // within one turn) and the angle at the start of the step in progress.
    glm::quat _baseRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float _turned = 0.0f;
    float _stepStart = 0.0f;
    // Only a step in progress writes the rotation: a loop that starts again rewinds its
    // steps, and that must not undo the turns already made.
    bool _stepping = false;
};

}  // namespace game
