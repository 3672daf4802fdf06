#pragma once
#include "snake/body/IMovementApplier.h"

namespace platform {
class Node;
}

namespace game {

class SnakeModel;

// The controller's applier while the snake is being sucked into a larger one. The suction
// strategy's "movement" is an absolute position (where the larger snake is): the tail (the
// model's anchor under the suction type) is put there and the root on the head node.
class BackwardMovementApplier final : public IMovementApplier {
public:
    BackwardMovementApplier(platform::Node& snake, SnakeModel& model)
        : _snake(snake), _model(model) {}
    void ApplyMovement(const glm::vec3& position) override;

private:
    platform::Node& _snake;
    SnakeModel& _model;
};

}  // namespace game
