#pragma once
#include "snake/body/IMovementApplier.h"

namespace game {

class SnakeModel;

// The inner applier of the tail-anchored movements (backward push, being sucked in): the tail
// is moved and the rest of the body is laid out ahead of it in the next Simulate.
class ReversedMovementApplier final : public IMovementApplier {
public:
    explicit ReversedMovementApplier(SnakeModel& model) : _model(model) {}
    void ApplyMovement(const glm::vec3& newPosition) override;

private:
    SnakeModel& _model;
};

}  // namespace game
