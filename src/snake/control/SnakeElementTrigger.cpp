/*
 * Looks for a prop ahead of the sensor each frame and passes its movement to listeners. Awake
 * turns the layer names into the mask that Update queries with. Update then drops props already
 * listed, asks the derived class for a movement, and records the prop before raising the event.
 */
#include "snake/control/SnakeElementTrigger.h"

#include <algorithm>

#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "snake/control/SensorLayers.h"
#include "snake/movement/ISnakeMovement.h"

namespace game {

SnakeElementTrigger::SnakeElementTrigger(const SnakeElementTrigger& other)
    : platform::Component(other),
      ISnakeTrigger(other),
      layerMask(other.layerMask),
      _detectionDistance(other._detectionDistance) {}

void SnakeElementTrigger::Reflect(platform::FieldVisitor& v) {
    v("layerMask", layerMask);
    v("_detectionDistance", _detectionDistance);
}

void SnakeElementTrigger::Awake() {
    _mask = SensorLayerMask(layerMask, *node(), "layerMask");
    // A level holds a handful of these props; the list grows only on a first contact.
    _usedTriggers.reserve(8);
}

bool SnakeElementTrigger::WasUsed(const platform::Node& element) const {
    return std::find(_usedTriggers.begin(), _usedTriggers.end(), &element) != _usedTriggers.end();
}

void SnakeElementTrigger::Update() {
    platform::Scene* scene = GetScene();
    if (!scene)
        return;
    platform::Node& self = *node();
    // The depth equals _detectionDistance, centred one unit ahead: the default 1.0 covers 0.5 to
    // 1.5 units, and 2.0 covers 0 to 2.
    const glm::vec3 halfExtents(0.1f, 0.5f, _detectionDistance * 0.5f);
    const int found = scene->Module<platform::PhysicsWorld>().OverlapBox(
        self.Position() + self.Forward(), halfExtents, self.Rotation(), _objectsBuffer, 1, _mask);
    // The slot is not cleared here between frames, so the count is tested before the pointer is
    // trusted.
    if (found == 0 || !_objectsBuffer[0] || !_objectsBuffer[0]->node())
        return;
    platform::Node& hit = *_objectsBuffer[0]->node();
    if (WasUsed(hit))
        return;
    std::shared_ptr<ISnakeMovement> movement = TakeMovement(hit);
    if (!movement)
        return;
    _usedTriggers.push_back(&hit);
    if (OnTriggered.HasSubscribers())
        OnTriggered.Invoke(std::move(movement));
}

}  // namespace game
