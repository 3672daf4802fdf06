#pragma once
// Picks up a pipe spiral (RotationElement, also the falling kind), starting where the snake is now:
// see SnakeElementTrigger.
#include "snake/control/SnakeElementTrigger.h"

namespace game {

class SnakeRotationTrigger
    : public platform::ComponentT<SnakeRotationTrigger, SnakeElementTrigger> {
public:
    static constexpr const char* kTypeName = "SnakeRotationTrigger";

    SnakeRotationTrigger() = default;
    SnakeRotationTrigger(const SnakeRotationTrigger&) = default;

protected:
    std::shared_ptr<ISnakeMovement> TakeMovement(platform::Node& hit) override;
};

}  // namespace game
