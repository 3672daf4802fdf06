#pragma once
#include "snake/body/IMovementApplier.h"

namespace platform {
class Node;
}

namespace game {

class SnakeModel;

// The controller's applier for steering, sideways pushes, paths and pipe spirals: the frame's
// movement moves the snake root and the head follows the root; the body catches up in the
// model's next Simulate.
class ForwardMovementApplier final : public IMovementApplier {
public:
    ForwardMovementApplier(platform::Node& snake, SnakeModel& model)
        : _snake(snake), _model(model) {}
    void ApplyMovement(const glm::vec3& movement) override;

private:
    platform::Node& _snake;
    SnakeModel& _model;
};

}  // namespace game
