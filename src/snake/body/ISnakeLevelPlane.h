#pragma once
#include <glm/glm.hpp>

namespace platform {
class Node;
}

namespace game {

// The number plate above a snake, as its level sees it. The plate's scene component implements
// it; the level finds it among the snake root's children.
class ISnakeLevelPlane {
public:
    virtual ~ISnakeLevelPlane() = default;
    virtual void RefreshSnakeLevel(bool shouldAnimate, int snakeLevel) = 0;
    // multiplier: the body's width factor.
    virtual void RefreshSnakePlaneOffset(float multiplier) = 0;
    virtual void RefreshSnakePlaneScale(float multiplier) = 0;
    // The plate's own object, shown and hidden as a whole.
    virtual platform::Node& PlaneNode() = 0;
    // The plate's background colour (the counter colour of the snake's skin, or an enemy's
    // can-eat colour). A plate without a background ignores it.
    virtual void SetBackgroundColor(const glm::vec4& /*color*/) {}
};

}  // namespace game
