#pragma once
#include "snake/body/IMovementApplier.h"

namespace game {

class SnakeModel;

// The base inner applier: the head is the anchor. It moves only the head; the body catches up
// in the next Simulate.
class MovementApplier final : public IMovementApplier {
public:
    explicit MovementApplier(SnakeModel& model) : _model(model) {}
    void ApplyMovement(const glm::vec3& newPosition) override;

private:
    SnakeModel& _model;
};

}  // namespace game
