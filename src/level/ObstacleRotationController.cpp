/*
 * Turns a node by fixed steps while keeping the running total outside the tweens. RefreshTween
 * records the base rotation, clears the total and chains one or two Step tweens into an endless
 * sequence. Each step notes the total when it starts, adds its progress to it while it runs and
 * stores the new total when it completes. The sequence can therefore restart identically each time
 * while the part carries on turning.
 */
#include "level/ObstacleRotationController.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "framework/IService.h"
#include "framework/ServicesHub.h"
#include "platform/core/Errors.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Tween.h"

namespace game {

ObstacleRotationController::ObstacleRotationController(const ObstacleRotationController& other)
    : ComponentT(other),
      rotationGameObject(other.rotationGameObject),
      _shouldUseCustomEase(other._shouldUseCustomEase),
      animationCurve(other.animationCurve),
      _ease(other._ease),
      rotationAngle(other.rotationAngle),
      rotationDuration(other.rotationDuration),
      rotationType(other.rotationType),
      startPointDelay(other.startPointDelay),
      endPointDelay(other.endPointDelay),
      _animationStartDelay(other._animationStartDelay) {}

void ObstacleRotationController::Reflect(platform::FieldVisitor& v) {
    v("rotationGameObject", rotationGameObject);
    v("_shouldUseCustomEase", _shouldUseCustomEase);
    v("animationCurve", animationCurve);
    v("_ease", _ease);
    v("rotationAngle", rotationAngle);
    v("rotationDuration", rotationDuration);
    v("rotationType", rotationType);
    v("startPointDelay", startPointDelay);
    v("endPointDelay", endPointDelay);
    v("_animationStartDelay", _animationStartDelay);
}

// The rotation is rebuilt from the base on every call, so rounding errors do not pile up in the
// quaternion. Multiplying on the right makes the turn happen about the part's own z axis. The part
// is not checked here: steps are only built once RefreshTween has found one.
void ObstacleRotationController::ApplyTurn(float degrees) {
    rotationGameObject->SetLocalRotation(
        _baseRotation * glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f)));
}

// The tween runs a plain number from 0 to angle, and the callbacks turn it into a rotation. With
// angle 90 the first step goes from 0 to 90, the next starts with _stepStart 90 and ends at 180.
platform::TweenHandle ObstacleRotationController::Step(float angle) {
    platform::TweenHandle tween = GetScene()
                                      ->Tweens()
                                      .To<float>([] { return 0.0f; },
                                                 [this](float progress) {
                                                     if (_stepping)
                                                         ApplyTurn(_stepStart + progress);
                                                 },
                                                 angle, rotationDuration)
                                      .SetFrom(0.0f)
                                      .OnStart([this] {
                                          _stepping = true;
                                          _stepStart = _turned;
                                      })
                                      .OnComplete([this, angle] {
                                          _stepping = false;
                                          // A fourth step of 90 gives fmod(360, 360) = 0, the same
                                          // orientation. The result keeps the sign of the sum, so
                                          // negative steps give totals between -360 and 0.
                                          _turned = std::fmod(_stepStart + angle, 360.0f);
                                          // Lands the part exactly on the step's end, whatever
                                          // value the setter wrote last.
                                          ApplyTurn(_turned);
                                      });
    if (_shouldUseCustomEase)
        tween.SetEase(animationCurve);
    else
        tween.SetEase(_ease);
    return tween;
}

void ObstacleRotationController::RefreshTween() {
    platform::Scene* scene = GetScene();
    if (!scene)
        throw platform::InvalidOperationError(
            "ObstacleRotationController: the object is not in a scene");
    _rotationSequence.Kill();
    // A step killed halfway never reaches its completion callback, so the flag must be cleared
    // here, or the new loop's rewinds could write the rotation.
    _stepping = false;
    _rotationSequence = scene->Tweens().CreateSequence().SetTarget(this);
    if (!rotationGameObject)
        return;
    // The base is wherever the part stands now. If it was left 30 degrees into a step, an Interval
    // loop of 90 then swings between 30 and 120.
    _baseRotation = rotationGameObject->LocalRotation();
    _turned = 0.0f;
    _rotationSequence.AppendInterval(startPointDelay).Append(Step(rotationAngle));
    // The return step starts from the stored total: 90 + (-90) = 0, so each loop ends where it
    // began.
    if (rotationType == RotationType::Interval)
        _rotationSequence.AppendInterval(endPointDelay).Append(Step(-rotationAngle));
    _rotationSequence.SetLoops(-1, platform::LoopType::Restart);
}

void ObstacleRotationController::StopAnimation() {
    _rotationSequence.Complete();
    _rotationSequence.Kill();
    _rotationSequence = {};
    _stepping = false;
    StopStartRoutine();
}

void ObstacleRotationController::OnDestroy() {
    // The loop's setters hold the part; nothing may turn it once the obstacle is gone. While
    // the scene is torn down the runner may be gone already, and stops every routine itself.
    _rotationSequence.Kill();
    _rotationSequence = {};
    ReleaseStartRoutine();
}

}  // namespace game
