#pragma once
// The snake's sensors as one hub on its root: it feeds them the snake's position and heading
// every frame and funnels what they find into four events for the snake's controller. The
// rotation and food sensors are set in the snake's asset (they may sit on child objects,
// oriented as the asset needs); path and obstacle sensors on the root itself are picked up at
// Initialize. The obstacle and enemy sensors raise OnDetectObstacle and OnSnakeEnemy through
// this hub.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace game {

class ISnakeMovement;
class EnemySnakeTrigger;
class ISnakeTrigger;
class SnakeEnemy;
class SnakeFoodTrigger;
class SnakeObstaclesTrigger;
class SnakePathTrigger;
class SnakeRotationTrigger;

class SnakeTriggers : public platform::ComponentT<SnakeTriggers> {
public:
    static constexpr const char* kTypeName = "SnakeTriggers";

    SnakeTriggers() = default;
    // A copy starts uninitialised, with no listeners.
    SnakeTriggers(const SnakeTriggers& other);

    // A level prop handed out a special movement.
    platform::Event<std::shared_ptr<ISnakeMovement>> OnSnakeMovementChanged;
    // An enemy snake is in the bite zone, bitten at that node.
    platform::Event<SnakeEnemy*, int> OnSnakeEnemy;
    // A pushing obstacle is in the obstacle zone: the direction from it toward the head, and
    // its point closest to the head.
    platform::Event<const glm::vec3&, const glm::vec3&> OnDetectObstacle;
    // Whether food is in front of the mouth this frame.
    platform::Event<bool> OnFoodInsideArea;

    SnakeRotationTrigger* _rotationTrigger = nullptr;
    // The bite sensor; a snake without one never bites.
    EnemySnakeTrigger* _enemySnakeTrigger = nullptr;
    SnakeFoodTrigger* _snakeFoodTrigger = nullptr;

    // Once, from the controller's Init. Throws when the asset lacks the rotation or food sensor.
    void Initialize();
    void UpdatePosition(const glm::vec3& position);
    void UpdateDirection(const glm::vec3& direction);

    SnakePathTrigger* PathTrigger() const { return _pathTrigger; }
    SnakeObstaclesTrigger* ObstaclesTrigger() const { return _obstaclesTrigger; }
    const std::vector<ISnakeTrigger*>& UpdateableTriggers() const { return _updateableTriggers; }

    void OnDisable() override;
    void Reflect(platform::FieldVisitor& v) override;

private:
    void Unsubscribe();

    SnakeObstaclesTrigger* _obstaclesTrigger = nullptr;
    SnakePathTrigger* _pathTrigger = nullptr;
    std::vector<ISnakeTrigger*> _updateableTriggers;
    bool _initialized = false;
    platform::EventToken _rotationToken = 0;
    platform::EventToken _foodToken = 0;
    platform::EventToken _pathToken = 0;
    platform::EventToken _obstaclesToken = 0;
    platform::EventToken _enemyToken = 0;
};

}  // namespace game
