#pragma once
// A pooled particle effect: plays, then after a while deactivates itself (back to the pool)
// or, when not pooled, destroys itself. It can follow a parent through a parent constraint.
// An effect its caller only switches on (the obstacle hit) is marked _playOnEnable: it plays
// each time it is switched on, and so also ends and hides itself.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace platform {
class ParticleSystem;
class ParentConstraint;
class Node;
}  // namespace platform

namespace game {

class IVfx {
public:
    virtual ~IVfx() = default;
    virtual void Play() = 0;
    virtual void Dispose() = 0;
    virtual bool ShouldUsePool() const = 0;
};

class Vfx : public platform::ComponentT<Vfx>, public IVfx {
public:
    static constexpr const char* kTypeName = "Vfx";

    float _secondsToDestroy = 1.0f;
    bool _shouldUsePool = true;
    platform::ParticleSystem* _particleSystem = nullptr;
    platform::ParentConstraint* _constraint = nullptr;
    bool _playOnEnable = false;

    void Reflect(platform::FieldVisitor& v) override;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void Play() override;
    void Dispose() override;
    bool ShouldUsePool() const override { return _shouldUsePool; }
    Vfx& SetParentConstraint(platform::Node* parent);
    Vfx& SetSize(float multiplier, bool shouldMultiplyInsteadReplace);
    glm::vec3 StartSize() const { return _startSize; }

private:
    void Finish();
    glm::vec3 _startSize{1.0f};
};

}  // namespace game
