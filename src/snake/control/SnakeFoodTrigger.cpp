/*
 * Queries a box ahead of the snake and tells subscribers whether it held anything. Awake turns the
 * authored layer names into the mask that Update filters by, so it has to run first.
 */
#include "snake/control/SnakeFoodTrigger.h"

#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "snake/control/SensorLayers.h"

namespace game {

SnakeFoodTrigger::SnakeFoodTrigger(const SnakeFoodTrigger& other)
    : ComponentT(other),
      ISnakeTrigger(other),
      _layers(other._layers),
      _detectionDistance(other._detectionDistance),
      _overlapBox(other._overlapBox) {}

void SnakeFoodTrigger::Reflect(platform::FieldVisitor& v) {
    v("_layerMask", _layers);
    v("_detectionDistance", _detectionDistance);
    v("_overlapBox", _overlapBox);
}

void SnakeFoodTrigger::Awake() {
    _layerMask = SensorLayerMask(_layers, *node(), "SnakeFoodTrigger._layerMask");
}

void SnakeFoodTrigger::Update() {
    platform::Scene* scene = GetScene();
    if (!scene)
        return;
    // The offset follows world z: with the default distance of 1, (2, 0, 5) gives a centre of (2,
    // 0, 6).
    const glm::vec3 center = Position + glm::vec3(0.0f, 0.0f, 1.0f) * _detectionDistance;
    // Half extents are passed, so the default box becomes (1, 0.5, 1).
    const int found = scene->Module<platform::PhysicsWorld>().OverlapBox(
        center, _overlapBox * 0.5f, node()->Rotation(), _foodBuffer, 2, _layerMask);
    if (OnFoodInsideArea.HasSubscribers())
        OnFoodInsideArea.Invoke(found != 0);
}

}  // namespace game
