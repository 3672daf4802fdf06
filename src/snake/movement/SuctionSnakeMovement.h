#pragma once
// The movement of a snake being eaten by a larger one: its tail is held on the larger snake
// (the controller's suction applier puts the tail on the position returned here every frame)
// while the eating shortens it from the tail. It never completes: it lasts until the eaten
// snake is gone. An eater keeps its suctions and restarts one for the next meal (see
// EatEnemySnakeHandler).
#include "snake/movement/ISnakeMovement.h"

namespace platform {
class Node;
}

namespace game {

class SuctionSnakeMovement final : public ISnakeMovement {
public:
    // `target`: the root of the snake that sucks this one in; it must outlive the strategy.
    explicit SuctionSnakeMovement(platform::Node& target) : _target(&target) {}

    // As if newly made for `target`: no listeners, the position unset.
    void Restart(platform::Node& target);

    platform::Node& Target() const { return *_target; }

    SnakeMovementPriorityType Priority() const override { return SnakeMovementPriorityType::High; }
    // An absolute position, not a step: where the target is now.
    glm::vec3 GetMovementVector(float timeStep, const glm::vec3& input) override;
    void Dispose() override {}

private:
    platform::Node* _target;
};

}  // namespace game
