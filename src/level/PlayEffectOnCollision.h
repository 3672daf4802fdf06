#pragma once
// The splash on a water surface: when a snake's body part leaves the surface volume, the
// current style's water effect plays where it left. The effect is created once, from the
// style, when the component starts; a style without one makes no splash.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace platform {
class Collider;
class Node;
class ParticleSystem;
}  // namespace platform

namespace game {

class CollisionHandler;

class PlayEffectOnCollision : public platform::ComponentT<PlayEffectOnCollision> {
public:
    static constexpr const char* kTypeName = "PlayEffectOnCollision";

    PlayEffectOnCollision() = default;
    PlayEffectOnCollision(const PlayEffectOnCollision& other);

    // The volume's relay; its own node's when not authored.
    CollisionHandler* _collisionHandler = nullptr;

    platform::ParticleSystem* Particles() const { return _particles; }

    void Reflect(platform::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnExit_Handler(platform::Collider& other);

    platform::Node* _effect = nullptr;
    platform::ParticleSystem* _particles = nullptr;
    platform::EventToken _exitToken = 0;
};

}  // namespace game
