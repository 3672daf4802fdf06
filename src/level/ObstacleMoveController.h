#pragma once
// Moves an obstacle's part back and forth between two local positions, forever: after
// _animationStartDelay the part is put at A, then each loop waits startDelay, moves to B in
// moveDuration, waits endDelay and moves back to A. The outward move uses ease entry 0, the
// return entry 1 when _shouldUseDifferentEasesForTween is set (entry 0 otherwise); the entries
// are curves when _shouldUseCustomEase is set, named eases otherwise. A missing entry leaves
// the tween's default ease. Without a part the loop is an empty sequence.
#include <vector>

#include "level/AnimationControllerBase.h"
#include "platform/core/Curve.h"
#include "platform/core/Ease.h"
#include "platform/core/Sequence.h"

namespace platform {
class Node;
}

namespace game {

class ICoroutineRunnerService;

class ObstacleMoveController
    : public platform::ComponentT<ObstacleMoveController, AnimationControllerBase> {
public:
    static constexpr const char* kTypeName = "ObstacleMoveController";

    ObstacleMoveController() = default;
    // A copy has the authored fields only: no loop and no start routine of its own.
    ObstacleMoveController(const ObstacleMoveController& other);

    platform::Node* gameObjectToMove = nullptr;
    std::vector<glm::vec3> pointsToMove{glm::vec3(0.0f), glm::vec3(0.0f)};
    bool _shouldUseCustomEase = false;
    std::vector<platform::Curve> _customEases;
    std::vector<platform::Ease> _eases;
    bool _shouldUseDifferentEasesForTween = false;
    float moveDuration = 1.0f;
    float startDelay = 0.0f;
    float endDelay = 0.0f;
    float _animationStartDelay = 0.0f;
    bool _shouldBeEnabled = true;

    // Local positions A (entry 0) and B (entry 1).
    const std::vector<glm::vec3>& Points() const { return pointsToMove; }

    // Jumps the loop to its end, discards it and stops a pending start.
    void StopAnimation() override;
    void RefreshTween() override;

    bool IsAnimating() const { return _moveSequence.IsActive(); }

    void Awake() override;
    void OnDestroy() override;
    void Reflect(platform::FieldVisitor& v) override;

protected:
    float AnimationStartDelay() const override { return _animationStartDelay; }

private:
    platform::TweenHandle Move(const glm::vec3& to, int easeIndex);

    platform::Sequence _moveSequence;
};

}  // namespace game
