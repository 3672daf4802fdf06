/*
 * Finds a pushing obstacle just ahead of the snake and reports which way to push and where the
 * contact is. Awake resolves the layer mask and insists on a raycast root; Update then filters in
 * stages, first by layer through the physics query, then by asking the volume's node and its
 * parent whether they push.
 */
#include "snake/control/SnakeObstaclesTrigger.h"

#include "level/IObstacle.h"
#include "platform/core/Errors.h"
#include "platform/core/MathHelper.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "snake/control/SensorLayers.h"

namespace game {
namespace {

// A null node counts as not pushing, so a volume whose node has no parent needs no check of its
// own.
bool Pushes(const platform::Node* node) {
    const IObstacle* obstacle = node ? node->GetComponent<IObstacle>() : nullptr;
    return obstacle && obstacle->CanPushFromMe();
}

}  // namespace

SnakeObstaclesTrigger::SnakeObstaclesTrigger(const SnakeObstaclesTrigger& other)
    : ComponentT(other),
      ISnakeTrigger(other),
      _raycastRoot(other._raycastRoot),
      _detectionDistance(other._detectionDistance),
      _layers(other._layers),
      _overlapBox(other._overlapBox) {}

void SnakeObstaclesTrigger::Reflect(platform::FieldVisitor& v) {
    v("_raycastRoot", _raycastRoot);
    v("_detectionDistance", _detectionDistance);
    v("_layerMask", _layers);
    v("_overlapBox", _overlapBox);
}

void SnakeObstaclesTrigger::Awake() {
    _layerMask = SensorLayerMask(_layers, *node(), "SnakeObstaclesTrigger._layerMask");
    if (!_raycastRoot) {
        throw platform::NullReferenceError(GetNode().Path() +
                                           ": SnakeObstaclesTrigger: _raycastRoot is not set");
    }
}

void SnakeObstaclesTrigger::Update() {
    platform::Scene* scene = GetScene();
    if (!scene || !_raycastRoot)
        return;
    const platform::Node& self = GetNode();
    const glm::vec3 center = _raycastRoot->Position() + self.Forward() * _detectionDistance;
    // Stored before the query, so RaycastPosition() moves on even in frames that find nothing.
    _raycastPosition = center;
    const float s = _raycastRoot->LossyScale().x;
    // At a root scale of 2 the default size (1, 0.5, 0.3) gives half extents of (1, 0.5, 0.3), a
    // box twice the authored size.
    const glm::vec3 halfExtents = _overlapBox * s * 0.5f;
    auto& physics = scene->Module<platform::PhysicsWorld>();
    if (physics.OverlapBox(center, halfExtents, self.Rotation(), _obstaclesBuffer, 1, _layerMask) ==
        0)
        return;
    platform::Collider* volume = _obstaclesBuffer[0];
    platform::Node* object = volume ? volume->node() : nullptr;
    if (!object || !(Pushes(object) || Pushes(object->Parent())))
        return;
    const glm::vec3 closestPoint = physics.ClosestPoint(*volume, center);
    // Points away from the obstacle: centre (0, 0, 5) and closest point (0, 0, 6) give (0, 0, -1).
    const glm::vec3 direction = platform::Normalize(center - closestPoint);
    if (OnObstaclesCollide.HasSubscribers())
        OnObstaclesCollide.Invoke(direction, closestPoint);
}

}  // namespace game
