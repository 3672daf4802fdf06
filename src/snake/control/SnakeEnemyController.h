#pragma once
#include <memory>

#include "snake/control/SnakeControllerBase.h"

namespace game {

class ISnakeBehaviour;
class PathSteeringHandler;

// An enemy snake's controller: the shared body, movement and level machinery, steered along
// the path authored on the enemy (its PathSteeringHandler) instead of by touch. Trigger
// contacts do nothing to an enemy (the base's contact handler stays empty).
class SnakeEnemyController final : public SnakeControllerBase,
                                   public std::enable_shared_from_this<SnakeEnemyController> {
public:
    // steeringHandler may be null: such an enemy cannot move.
    SnakeEnemyController(const MovementConfig& movementConfig, const SnakeConfig& snakeConfig,
                         platform::Node& snake, PathSteeringHandler* steeringHandler);

    // The base stop of the invincibility routine and the view, then every subscription.
    void Dispose() override;

    // Lets a behaviour act on this enemy (being swallowed): Initialize with this, then Behave.
    void SetBehavior(ISnakeBehaviour& behaviour);

protected:
    // The base death (effects off, input off, OnSnakeDied), then the whole enemy goes.
    void SnakeDied() override;
};

}  // namespace game
