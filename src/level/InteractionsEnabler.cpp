/*
 * Projects the collider's position through the main camera and switches the collider to match.
 * Awake sets a known starting state, OnEnable hooks Refresh to the camera brain, and OnDisable
 * unhooks it, leaving the collider as last set.
 */
#include "level/InteractionsEnabler.h"

#include "platform/camera/CameraBrain.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"

namespace game {

InteractionsEnabler::InteractionsEnabler(const InteractionsEnabler& other)
    : ComponentT(other), _collider(other._collider) {}

void InteractionsEnabler::Reflect(platform::FieldVisitor& v) {
    v("_collider", _collider);
}

void InteractionsEnabler::Awake() {
    _camera = platform::Camera::Main();
    if (_collider) {
        // The shape and the cached flag are set together, because SetActive skips the write when
        // the flag already matches.
        _collider->SetEnabled(true);
        _isActive = true;
    }
    Refresh();
}

void InteractionsEnabler::OnEnable() {
    if (!_camera)
        _camera = platform::Camera::Main();
    _brain = _camera ? _camera->GetNode().GetComponent<platform::CameraBrain>() : nullptr;
    if (_brain)
        _brainEvent = _brain->OnCameraUpdated.Subscribe([this] { Refresh(); });
}

void InteractionsEnabler::OnDisable() {
    // The camera outlives the level; while the scene is torn down it may already be gone.
    platform::Scene* scene = GetScene();
    if (_brain && !(scene && scene->IsTearingDown()))
        _brain->OnCameraUpdated.Unsubscribe(&_brainEvent);
    // Token and brain are forgotten in both cases, so the next OnEnable looks the brain up afresh.
    _brainEvent = 0;
    _brain = nullptr;
}

void InteractionsEnabler::Refresh() {
    if (!_collider || !_camera)
        return;
    const glm::vec3 p = _camera->WorldToViewportPoint(_collider->GetNode().Position());
    // Only the node's position is tested, not the shape's extent: at x = 1.2 the shape is off even
    // if part of it reaches into view. The edges themselves, 0 and 1, count as outside.
    SetActive(p.x > 0.0f && p.x < 1.0f && p.y > 0.0f && p.y < 1.0f && p.z > 0.0f);
}

void InteractionsEnabler::SetActive(bool active) {
    if (active == _isActive)
        return;
    _isActive = active;
    _collider->SetEnabled(active);
}

}  // namespace game
