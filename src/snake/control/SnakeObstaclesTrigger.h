#pragma once
// Looks just ahead of the head for something that pushes the snake away: each frame a box
// _detectionDistance ahead of _raycastRoot (along the sensor object's forward axis, sized by
// _raycastRoot's world x scale so it grows with the snake) is queried into one slot. When the
// volume found, or failing that its parent, is an IObstacle that can push, OnObstaclesCollide
// reports the direction from the volume's closest point toward the zone's centre (zero when
// the centre is inside the volume) and that point — every frame while it stays in the zone.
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

class SnakeObstaclesTrigger : public platform::ComponentT<SnakeObstaclesTrigger>,
                              public ISnakeTrigger {
public:
    static constexpr const char* kTypeName = "SnakeObstaclesTrigger";

    SnakeObstaclesTrigger() = default;
    // A copy starts with no listeners and an empty buffer.
    SnakeObstaclesTrigger(const SnakeObstaclesTrigger& other);

    // Direction from the obstacle toward the head, and the obstacle's point closest to it.
    platform::Event<const glm::vec3&, const glm::vec3&> OnObstaclesCollide;

    platform::Node* _raycastRoot = nullptr;
    float _detectionDistance = 1.0f;
    std::vector<std::string> _layers{"Obstacles"};
    glm::vec3 _overlapBox{1.0f, 0.5f, 0.3f};  // full size before scaling

    // The centre of the last query.
    const glm::vec3& RaycastPosition() const { return _raycastPosition; }

    void Awake() override;
    void Update() override;
    void Reflect(platform::FieldVisitor& v) override;

private:
    platform::LayerMask _layerMask;
    platform::Collider* _obstaclesBuffer[1] = {nullptr};
    glm::vec3 _raycastPosition{0.0f};
};

}  // namespace game
