/*
 * Builds, replaces and discards one endless sequence that slides a node between two local
 * positions. RefreshTween puts the part at the first point and chains two Move tweens with their
 * waits. StopAnimation and OnDestroy both drop the sequence and then deal with the start routine
 * kept by the base class.
 */
#include "level/ObstacleMoveController.h"

#include <fmt/format.h>

#include "framework/IService.h"
#include "framework/ServicesHub.h"
#include "platform/core/Errors.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Tween.h"

namespace game {

// _moveSequence is left out on purpose, since a copy must not share a running loop. A new authored
// field has to be added both here and in Reflect, or copies silently get its default.
ObstacleMoveController::ObstacleMoveController(const ObstacleMoveController& other)
    : ComponentT(other),
      gameObjectToMove(other.gameObjectToMove),
      pointsToMove(other.pointsToMove),
      _shouldUseCustomEase(other._shouldUseCustomEase),
      _customEases(other._customEases),
      _eases(other._eases),
      _shouldUseDifferentEasesForTween(other._shouldUseDifferentEasesForTween),
      moveDuration(other.moveDuration),
      startDelay(other.startDelay),
      endDelay(other.endDelay),
      _animationStartDelay(other._animationStartDelay),
      _shouldBeEnabled(other._shouldBeEnabled) {}

void ObstacleMoveController::Reflect(platform::FieldVisitor& v) {
    v("gameObjectToMove", gameObjectToMove);
    v("pointsToMove", pointsToMove);
    v("_shouldUseCustomEase", _shouldUseCustomEase);
    v("_customEases", _customEases);
    v("_eases", _eases);
    v("_shouldUseDifferentEasesForTween", _shouldUseDifferentEasesForTween);
    v("moveDuration", moveDuration);
    v("startDelay", startDelay);
    v("endDelay", endDelay);
    v("_animationStartDelay", _animationStartDelay);
    v("_shouldBeEnabled", _shouldBeEnabled);
}

void ObstacleMoveController::Awake() {
    // RefreshTween reads entries 0 and 1 without checking, so a wrong count has to stop here,
    // before the base class wakes.
    if (pointsToMove.size() != 2) {
        throw platform::DataError(
            fmt::format("{}: ObstacleMoveController: field \"pointsToMove\" needs exactly 2 "
                        "points (A and B), got {}",
                        GetNode().Path(), pointsToMove.size()));
    }
    AnimationControllerBase::Awake();
}

platform::TweenHandle ObstacleMoveController::Move(const glm::vec3& to, int easeIndex) {
    platform::Node* part = gameObjectToMove;
    platform::TweenHandle tween = GetScene()->Tweens().To<glm::vec3>(
        [part] { return part->LocalPosition(); },
        [part](glm::vec3 p) { part->SetLocalPosition(p); }, to, moveDuration);
    // A negative index turns into a huge unsigned one and fails the size checks below. With one
    // entry in _eases, index 1 fails 1 < 1, so the return move gets no ease from the list.
    const std::size_t i = static_cast<std::size_t>(easeIndex);
    if (_shouldUseCustomEase) {
        if (i < _customEases.size())
            tween.SetEase(_customEases[i]);
    } else if (i < _eases.size()) {
        tween.SetEase(_eases[i]);
    }
    return tween;
}

void ObstacleMoveController::RefreshTween() {
    platform::Scene* scene = GetScene();
    if (!scene)
        throw platform::InvalidOperationError(
            "ObstacleMoveController: the object is not in a scene");
    // The old loop goes first; otherwise two loops would write the same position.
    _moveSequence.Kill();
    _moveSequence = scene->Tweens().CreateSequence().SetTarget(this);
    if (!gameObjectToMove)
        return;
    const glm::vec3 a = pointsToMove[0];
    const glm::vec3 b = pointsToMove[1];
    // Starting at A makes the first loop match the later ones, which begin where the return move
    // ended. With startDelay 1, moveDuration 2 and endDelay 0.5, one loop lasts 1 + 2 + 0.5 + 2 =
    // 5.5.
    gameObjectToMove->SetLocalPosition(a);
    _moveSequence.AppendInterval(startDelay)
        .Append(Move(b, 0))
        .AppendInterval(endDelay)
        .Append(Move(a, _shouldUseDifferentEasesForTween ? 1 : 0))
        .SetLoops(-1, platform::LoopType::Restart);
}

void ObstacleMoveController::StopAnimation() {
    // Complete has to come before Kill, while there is still a loop to bring to its end.
    _moveSequence.Complete();
    _moveSequence.Kill();
    _moveSequence = {};
    StopStartRoutine();
}

void ObstacleMoveController::OnDestroy() {
    // The loop's setters hold the part; nothing may move it once the obstacle is gone. While
    // the scene is torn down the runner may be gone already, and stops every routine itself.
    _moveSequence.Kill();
    _moveSequence = {};
    ReleaseStartRoutine();
}

}  // namespace game
