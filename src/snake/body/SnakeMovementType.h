#pragma once

namespace game {

// Which inner applier and distance resolver the model runs (see SnakeModel::SetMovement).
enum class SnakeMovementType : int {
    BaseSnakeMovement = 0,
    SuctionSnakeMovement = 1,
    PushSnakeMovement = 2,
    BackwardPushSnakeMovement = 3,
};

}  // namespace game
