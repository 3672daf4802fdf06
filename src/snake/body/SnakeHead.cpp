/*
 * Turns a snake's head smoothly towards a requested direction and drives its animator. Initialize
 * must run first: until then Update returns at once. After that SetLookDirection only stores a
 * target, and Update moves the node's rotation part of the way there. Bite completion arrives
 * through the animation events component, on a subscription made in Initialize and dropped in
 * OnDestroy.
 */
#include "snake/body/SnakeHead.h"

#include <fmt/format.h>

#include "platform/anim/Animator.h"
#include "platform/core/Errors.h"
#include "platform/core/MathHelper.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"
#include "snake/body/LookRotation.h"
#include "snake/body/SnakeHeadAnimationEvents.h"

namespace game {

namespace {
// Resolved once: every animator hashes a name to the same id.
const int START_FAIL_TRIGGER = platform::Animator::StringToHash(SnakeHead::START_FAIL_TRIGGER_NAME);
const int SHOULD_OPEN_MOUTH = platform::Animator::StringToHash(SnakeHead::SHOULD_OPEN_MOUTH_NAME);
}  // namespace

// A copy is a fresh head: the authored parts only, none of the turning or subscriptions.
SnakeHead::SnakeHead(const SnakeHead& other)
    : ComponentT<SnakeHead>(other),
      HeadMountPoint(other.HeadMountPoint),
      HeadRenderers(other.HeadRenderers),
      IsHardLookDirection(other.IsHardLookDirection),
      _animator(other._animator),
      _animationsEvents(other._animationsEvents),
      _forwardEffectRoot(other._forwardEffectRoot),
      _upwardEffectRoot(other._upwardEffectRoot),
      _upwardRightEffectRoot(other._upwardRightEffectRoot) {}

// IsHardLookDirection is not visited, so data cannot set it: it starts false and is switched from
// code.
void SnakeHead::Reflect(platform::FieldVisitor& v) {
    v("HeadMountPoint", HeadMountPoint);
    v("HeadRenderers", HeadRenderers);
    v("_animator", _animator);
    v("_animationsEvents", _animationsEvents);
    v("_forwardEffectRoot", _forwardEffectRoot);
    v("_upwardEffectRoot", _upwardEffectRoot);
    v("_upwardRightEffectRoot", _upwardRightEffectRoot);
}

// The target starts as the head's present rotation, so Update holds the pose until a direction is
// asked for. The zero-token test keeps a repeated call from subscribing twice.
void SnakeHead::Initialize(float minLookLerpSpeed, float maxLookLerpSpeed,
                           float lookLerpThreshold) {
    _minLookLerpSpeed = minLookLerpSpeed;
    _maxLookLerpSpeed = maxLookLerpSpeed;
    _lookLerpThreshold = lookLerpThreshold;
    _previousDirection = GetNode().Forward();
    _newDirection = _previousDirection;
    _targetLookRotation = GetNode().Rotation();
    _defaultAnimationSpeed = _animator ? _animator->Speed : 1.0f;
    if (_animationsEvents && _biteToken == 0) {
        _biteToken =
            _animationsEvents->OnBiteCompleted.Subscribe([this] { OnBiteCompleted_Handler(); });
    }
    _isInitialized = true;
}

void SnakeHead::SetLookDirection(const glm::vec3& direction, const glm::vec3& upVector) {
    if (platform::Normalize(direction) == glm::vec3(0.0f))
        return;
    _targetLookRotation = LookRotation(direction, upVector, _targetLookRotation);
    _newDirection = direction;
}

void SnakeHead::Update() {
    if (!_isInitialized)
        return;
    // Compares where the head ended up facing after the last step with what is asked for, so the
    // speed can fall as the head closes in. With threshold 0.9 and speeds 5 to 15, a dot of 0.95
    // gives 10.
    const float dot = glm::dot(_previousDirection, _newDirection);
    // At or below the threshold the turn is sharp: full speed; straight on: the minimum.
    const float speed = platform::MathHelper::Remap(_lookLerpThreshold, 1.0f, _maxLookLerpSpeed,
                                                    _minLookLerpSpeed, dot);
    _lookLerpSpeed = speed;
    const float multiplier = IsHardLookDirection ? LOOK_HARD_LERP_MULTIPLIER : 1.0f;
    // At speed 10 and a 0.02 s frame t is 0.2, or 0.4 in hard mode. The clamp stops a long frame
    // from turning past the target.
    const float t = platform::Clamp01(speed * multiplier * platform::Time::DeltaTime());
    platform::Node& node = GetNode();
    node.SetRotation(glm::normalize(glm::slerp(node.Rotation(), _targetLookRotation, t)));
    _previousDirection = node.Forward();
}

void SnakeHead::StartFail() {
    RequireAnimator("StartFail").SetTrigger(START_FAIL_TRIGGER);
}

void SnakeHead::OpenMouth() {
    RequireAnimator("OpenMouth").SetBool(SHOULD_OPEN_MOUTH, true);
}

void SnakeHead::CloseMouth() {
    RequireAnimator("CloseMouth").SetBool(SHOULD_OPEN_MOUTH, false);
}

// The callback runs first, so an animator speed it sets is replaced by the one recorded in
// Initialize.
void SnakeHead::OnBiteCompleted_Handler() {
    if (_biteCallback)
        _biteCallback();
    if (_animator)
        _animator->Speed = _defaultAnimationSpeed;
}

// The subscribed lambda holds this pointer, so it must not outlive the head.
void SnakeHead::OnDestroy() {
    if (_animationsEvents && _biteToken != 0)
        _animationsEvents->OnBiteCompleted.Unsubscribe(&_biteToken);
}

platform::Animator& SnakeHead::RequireAnimator(const char* operation) const {
    if (!_animator) {
        throw platform::NullReferenceError(fmt::format(
            "SnakeHead.{} on {}: the head has no animator", operation, GetNode().Path()));
    }
    return *_animator;
}

}  // namespace game
