#pragma once
#include "snake/body/IMovementApplier.h"

namespace platform {
class Node;
}

namespace game {

class SnakeModel;

// The controller's applier for a backward push: the frame's movement drags the tail (the
// model's anchor under the backward-push type) and the root is put on the head node, which
// itself moves only in the model's next Simulate. The root therefore trails the head by one
// frame while the push lasts.
class SmoothBackwardMovementApplier final : public IMovementApplier {
public:
    SmoothBackwardMovementApplier(platform::Node& snake, SnakeModel& model)
        : _model(model), _snake(snake) {}
    void ApplyMovement(const glm::vec3& movement) override;

private:
    SnakeModel& _model;
    platform::Node& _snake;
};

}  // namespace game
