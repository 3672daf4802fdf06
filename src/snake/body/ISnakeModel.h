#pragma once
#include "snake/body/SnakeNode.h"

namespace game {

// A body model: the snake's own model while it runs, the finish models at the end of a level.
class ISnakeModel {
public:
    virtual ~ISnakeModel() = default;
    virtual SnakeNodeList& Nodes() = 0;
    virtual void Initialize() = 0;
    virtual void Simulate(float deltaTime) = 0;
};

}  // namespace game
