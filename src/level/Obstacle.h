#pragma once
// A wall or block the snake is pushed away from: the marker the obstacle sensor looks for on
// the volume it found (or on that volume's parent). No fields; it always pushes.
#include "level/IObstacle.h"
#include "platform/core/Component.h"

namespace game {

class Obstacle : public platform::ComponentT<Obstacle>, public IObstacle {
public:
    static constexpr const char* kTypeName = "Obstacle";

    bool CanPushFromMe() const override { return true; }
};

}  // namespace game
