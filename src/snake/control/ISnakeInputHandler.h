#pragma once
#include <glm/glm.hpp>

namespace game {

// How a snake controller asks for this frame's movement vector.
class ISnakeInputHandler {
public:
    virtual ~ISnakeInputHandler() = default;
    // Fills `movement`; true exactly when it is non-zero.
    virtual bool HandleInput(glm::vec3& movement) = 0;
    // An inactive handler always yields the zero vector; death switches it off.
    virtual void SetActive(bool isActive) = 0;
};

}  // namespace game
