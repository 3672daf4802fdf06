#pragma once
#include <glm/glm.hpp>

namespace game {

// Takes a movement and moves something with it. The model's inner applier receives a new
// absolute position for its anchor node; the controller's outer applier receives the frame's
// movement and passes a position on to the model.
class IMovementApplier {
public:
    virtual ~IMovementApplier() = default;
    virtual void ApplyMovement(const glm::vec3& movement) = 0;
};

}  // namespace game
