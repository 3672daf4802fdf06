#pragma once
#include "platform/core/Event.h"

namespace game {

// What the root component of a snake drives: the run controller, and later the finish
// controller that takes over once the snake crosses the finish.
class ISnakeController {
public:
    virtual ~ISnakeController() = default;

    platform::Event<> OnSnakeDied;
    platform::Event<int> OnSnakeLevelChanged;

    virtual void Init() = 0;
    virtual void Dispose() = 0;
    virtual void Update() = 0;
    virtual void LateUpdate() = 0;
};

}  // namespace game
