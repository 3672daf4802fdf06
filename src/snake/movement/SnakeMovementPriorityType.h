#pragma once

namespace game {

// How important a movement strategy is when strategies compete: a temporary strategy only
// takes over from one that is not more important than itself.
enum class SnakeMovementPriorityType : int {
    None = 0,
    Low = 1,
    Medium = 2,
    High = 3,
    Critical = 4,
};

}  // namespace game
