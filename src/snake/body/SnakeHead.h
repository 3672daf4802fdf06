#pragma once
// The head model's component: the authored parts other code reaches (hat mount, skin
// renderers, effect anchors), the animator's mouth and death parameters, and the smooth
// turning towards the direction the body's first node travels. The sharper the turn asked
// for, the faster the head catches up; hard mode doubles the speed.
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace platform {
class Animator;
class MeshRenderer;
class Node;
}  // namespace platform

namespace game {

class SnakeHeadAnimationEvents;

class SnakeHead : public platform::ComponentT<SnakeHead> {
public:
    static constexpr const char* kTypeName = "SnakeHead";
    static constexpr float LOOK_HARD_LERP_MULTIPLIER = 2.0f;
    static constexpr const char* START_FAIL_TRIGGER_NAME = "StartFail";
    static constexpr const char* SHOULD_OPEN_MOUTH_NAME = "IsShouldOpenMouth";
    // The skin's material slot on every head renderer.
    static constexpr std::size_t SKIN_MATERIAL_SLOT = 1;

    SnakeHead() = default;
    SnakeHead(const SnakeHead& other);

    // Parent of the mounted hat.
    platform::Node* HeadMountPoint = nullptr;
    // The head's renderers (the skull and the jaw move apart, so there is one per moving
    // part); slot SKIN_MATERIAL_SLOT of each is the skin.
    std::vector<platform::MeshRenderer*> HeadRenderers;

    // Doubles the turning speed (the finish climb turns hard).
    bool IsHardLookDirection = false;

    platform::Node* ForwardEffectRoot() const { return _forwardEffectRoot; }
    platform::Node* UpwardEffectRoot() const { return _upwardEffectRoot; }
    platform::Node* UpwardRightEffectRoot() const { return _upwardRightEffectRoot; }
    platform::Animator* GetAnimator() const { return _animator; }
    SnakeHeadAnimationEvents* AnimationEvents() const { return _animationsEvents; }

    // Stores the turning speeds, takes the head's current forward axis as both the last and
    // the asked-for direction, and listens for the bite's end. Turning starts only after it.
    void Initialize(float minLookLerpSpeed, float maxLookLerpSpeed, float lookLerpThreshold);
    bool IsInitialized() const { return _isInitialized; }
    // Where the head should face; a zero direction keeps the last target.
    void SetLookDirection(const glm::vec3& direction, const glm::vec3& upVector);
    void StartFail();
    void OpenMouth();
    void CloseMouth();

    // Called once when a bite animation completes (nothing in the game sets it yet).
    void SetBiteCallback(std::function<void()> callback) { _biteCallback = std::move(callback); }

    // The speed of the last turning step and the rotation turned towards.
    float LookLerpSpeed() const { return _lookLerpSpeed; }
    const glm::quat& TargetLookRotation() const { return _targetLookRotation; }

    void Update() override;
    void OnDestroy() override;
    void Reflect(platform::FieldVisitor& v) override;

private:
    void OnBiteCompleted_Handler();
    platform::Animator& RequireAnimator(const char* operation) const;

    platform::Animator* _animator = nullptr;
    SnakeHeadAnimationEvents* _animationsEvents = nullptr;
    platform::Node* _forwardEffectRoot = nullptr;
    platform::Node* _upwardEffectRoot = nullptr;
    platform::Node* _upwardRightEffectRoot = nullptr;
    float _lookLerpSpeed = 0.0f;
    float _defaultAnimationSpeed = 1.0f;
    glm::quat _targetLookRotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::function<void()> _biteCallback;
    glm::vec3 _previousDirection{0.0f, 0.0f, 1.0f};
    float _minLookLerpSpeed = 0.0f;
    float _maxLookLerpSpeed = 0.0f;
    float _lookLerpThreshold = 0.0f;
    glm::vec3 _newDirection{0.0f, 0.0f, 1.0f};
    bool _isInitialized = false;
    platform::EventToken _biteToken = 0;
};

}  // namespace game
