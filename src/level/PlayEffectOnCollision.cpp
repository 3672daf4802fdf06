/*
 * Prepares one hidden splash effect and replays it whenever a snake part leaves the relay's
 * volume. Start makes the effect from the current style, and the exit handler moves, shows and
 * plays that same instance, so a later exit takes it over from an earlier one.
 */
#include "level/PlayEffectOnCollision.h"

#include "framework/GameHost.h"
#include "framework/ServicesHub.h"
#include "framework/StyleService.h"
#include "level/CollisionHandler.h"
#include "platform/assets/Assets.h"
#include "platform/core/Layers.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Collider.h"

namespace game {

PlayEffectOnCollision::PlayEffectOnCollision(const PlayEffectOnCollision& other)
    : ComponentT(other), _collisionHandler(other._collisionHandler) {}

void PlayEffectOnCollision::Reflect(platform::FieldVisitor& v) {
    v("_collisionHandler", _collisionHandler);
}

void PlayEffectOnCollision::Awake() {
    // Has to be settled before OnEnable, which subscribes only if a relay is known.
    if (!_collisionHandler)
        _collisionHandler = GetNode().GetComponent<CollisionHandler>();
}

void PlayEffectOnCollision::Start() {
    // Outside the game (the viewer, the level tools) there is no style, so no splash.
    if (!ServicesHub::Container)
        return;
    const StyleConfig* style = ServicesHub::Container->Resolve<StyleService>().Style();
    if (!style || style->WaterEffect.empty())
        return;
    const platform::Node& effectTemplate = GameHost::Assets().LoadPrefab(style->WaterEffect.path);
    // Under the level, so the effect goes with it.
    _effect = GetScene()->Instantiate(effectTemplate, &GetNode());
    _particles = _effect->GetComponentInChildren<platform::ParticleSystem>(true);
    // Stays hidden until the first exit shows it.
    _effect->SetActive(false);
}

void PlayEffectOnCollision::OnEnable() {
    if (_collisionHandler) {
        _exitToken = _collisionHandler->OnExitTrigger.Subscribe(
            [this](platform::Collider& other) { OnExit_Handler(other); });
    }
}

void PlayEffectOnCollision::OnDisable() {
    if (_collisionHandler)
        _collisionHandler->OnExitTrigger.Unsubscribe(&_exitToken);
}

// The layer is tested on the parent of the collider's node, so a collider without a parent is
// ignored. _particles is null whenever Start returned early, and it is only found through _effect,
// so checking it covers both pointers.
void PlayEffectOnCollision::OnExit_Handler(platform::Collider& other) {
    const platform::Node* parent = other.GetNode().Parent();
    if (!_particles || !parent || parent->Layer() != static_cast<int>(platform::LayerType::Snake))
        return;
    // Moved before it is shown, so the splash does not appear at its previous place.
    _effect->SetPosition(other.GetNode().Position());
    _effect->SetActive(true);
    _particles->Play();
}

}  // namespace game
