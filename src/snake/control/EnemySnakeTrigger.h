#pragma once
// Finds an enemy snake's body in the bite zone just ahead of the snake and says which part of
// it was bitten. Each frame a box ahead of the snake's position (along the sensor object's
// forward axis, sized by the snake's width) is queried into a ten-slot buffer; the part
// farthest back along the track wins (a head coming from behind meets it first). A body part
// reports the enemy's node nearest to it, the enemy's root reports node 0. The report repeats
// every frame while the enemy stays in the zone; the eater decides what to do with it.
//
// The snake's own root and body parts, on the same layers, are passed over.
// Only this frame's hits take part: a hit of an earlier frame may belong to an object that has
// been destroyed since.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Layers.h"
#include "snake/control/ISnakeTrigger.h"

namespace platform {
class Collider;
class Node;
}  // namespace platform

namespace game {

class SnakeEnemy;

class EnemySnakeTrigger : public platform::ComponentT<EnemySnakeTrigger>, public ISnakeTrigger {
public:
    static constexpr const char* kTypeName = "EnemySnakeTrigger";
    static constexpr int BUFFER_SIZE = 10;

    EnemySnakeTrigger() = default;
    // A copy starts with no listeners and an empty buffer.
    EnemySnakeTrigger(const EnemySnakeTrigger& other);

    // The enemy, and the index of its bitten node.
    platform::Event<SnakeEnemy*, int> OnTriggered;

    // Its world scale on x sizes the zone; the sensor's own object when not set.
    platform::Node* _raycastRoot = nullptr;
    std::vector<std::string> _layers{"Snake", "SnakePart"};
    float _zoneZShift = 0.5f;
    glm::vec3 _overlapBox{0.2f, 0.5f, 0.4f};  // full size before scaling

    void Awake() override;
    void Start() override;
    void Update() override;
    void Reflect(platform::FieldVisitor& v) override;

private:
    platform::LayerMask _layerMask;
    // The snake carrying the sensor: its own root and body parts are never bitten.
    platform::Node* _snake = nullptr;
    std::vector<platform::Collider*> _enemyPartsBuffer;
};

}  // namespace game
