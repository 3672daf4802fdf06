#pragma once

namespace game {

// The part of the snake's view that the level drives: the head's scale. The view clamps
// first-level scale + newScale to the maximum and sets it at once when forced, else animates.
class ISnakeHeadScaler {
public:
    virtual ~ISnakeHeadScaler() = default;
    virtual void SetHeadScale(float newScale, bool force) = 0;
};

}  // namespace game
