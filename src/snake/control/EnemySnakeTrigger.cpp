/*
 * Queries a box ahead of the snake each frame, picks the hit with the lowest z that is not its
 * own, and reports the enemy and node index through OnTriggered. Awake resolves the layer mask and
 * the own snake, and Start sizes the buffer; Update does nothing until that buffer exists.
 */
#include "snake/control/EnemySnakeTrigger.h"

#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "snake/body/SnakeModel.h"
#include "snake/control/SensorLayers.h"
#include "snake/control/SnakeEnemy.h"
#include "snake/control/SnakeEnemyController.h"
#include "snake/control/SnakeTriggers.h"

namespace game {

EnemySnakeTrigger::EnemySnakeTrigger(const EnemySnakeTrigger& other)
    : ComponentT(other),
      ISnakeTrigger(other),
      _raycastRoot(other._raycastRoot),
      _layers(other._layers),
      _zoneZShift(other._zoneZShift),
      _overlapBox(other._overlapBox) {}

void EnemySnakeTrigger::Reflect(platform::FieldVisitor& v) {
    v("_raycastRoot", _raycastRoot);
    // The authored key is _layerMask, but it fills the list of names; the mask itself is built
    // from them in Awake.
    v("_layerMask", _layers);
    v("_zoneZShift", _zoneZShift);
    v("_overlapBox", _overlapBox);
}

void EnemySnakeTrigger::Awake() {
    _layerMask = SensorLayerMask(_layers, *node(), "EnemySnakeTrigger._layerMask");
    SnakeTriggers* hub = node()->GetComponentInParent<SnakeTriggers>();
    _snake = hub ? hub->node() : nullptr;
}

void EnemySnakeTrigger::Start() {
    _enemyPartsBuffer.assign(BUFFER_SIZE, nullptr);
}

namespace {

// A slot's object, or null when the slot is empty, its object is going away, or it is the
// sensor's own snake (its root or one of its body parts).
platform::Node* SlotNode(platform::Collider* slot, const platform::Node* self) {
    if (!slot || slot->IsDestroyed())
        return nullptr;
    platform::Node* n = slot->node();
    if (!n || n->IsDestroyed())
        return nullptr;
    // Only one level of parent is checked, so this relies on body parts being direct children of
    // the snake's root.
    if (self && (n == self || n->Parent() == self))
        return nullptr;
    return n;
}

}  // namespace

void EnemySnakeTrigger::Update() {
    platform::Scene* scene = GetScene();
    if (!scene || _enemyPartsBuffer.empty())
        return;
    platform::Node& self = *node();
    const platform::Node& sizeRoot = _raycastRoot ? *_raycastRoot : self;
    const glm::vec3 center = Position + self.Forward() * _zoneZShift;
    // The x scale is applied to all three axes, and the half turns full size into half extents: a
    // width of 0.2 at scale 2 gives 0.2 to each side.
    const glm::vec3 halfExtents = _overlapBox * sizeRoot.LossyScale().x * 0.5f;
    const int found = scene->Module<platform::PhysicsWorld>().OverlapBox(
        center, halfExtents, self.Rotation(), _enemyPartsBuffer.data(), BUFFER_SIZE, _layerMask);
    // Hits of earlier frames may belong to objects destroyed since: only this frame's count.
    for (int i = found; i < BUFFER_SIZE; ++i)
        _enemyPartsBuffer[static_cast<std::size_t>(i)] = nullptr;
    if (found == 0)
        return;
    // This seed may be null, for example when the first hit is the snake itself; the loop then
    // takes the first usable candidate.
    platform::Node* part = SlotNode(_enemyPartsBuffer[0], _snake);
    for (platform::Collider* slot : _enemyPartsBuffer) {
        platform::Node* candidate = SlotNode(slot, _snake);
        if (!candidate)
            continue;
        // On equal z the later slot wins.
        if (!part || candidate->Position().z <= part->Position().z)
            part = candidate;
    }
    if (!part)
        return;
    // A body part has its enemy on the parent, and its index comes from that enemy's model, so a
    // controller is needed here.
    if (platform::Node* parent = part->Parent()) {
        if (SnakeEnemy* enemy = parent->GetComponent<SnakeEnemy>()) {
            if (enemy->Controller() && OnTriggered.HasSubscribers())
                OnTriggered.Invoke(enemy, enemy->Controller()->Model().FindPartIndex(part));
        }
    }
    // The root carries the enemy itself, so no lookup in the model is needed.
    if (SnakeEnemy* enemy = part->GetComponent<SnakeEnemy>()) {
        if (OnTriggered.HasSubscribers())
            OnTriggered.Invoke(enemy, 0);
    }
}

}  // namespace game
