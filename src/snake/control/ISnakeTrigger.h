#pragma once
// A sensor that follows the snake. The snake's trigger hub writes both values every frame,
// before the sensors' own per-frame queries run; no query reads Direction yet, but every sensor
// keeps it.
#include <glm/glm.hpp>

namespace game {

class ISnakeTrigger {
public:
    virtual ~ISnakeTrigger() = default;

    glm::vec3 Position{0.0f};
    glm::vec3 Direction{0.0f, 0.0f, 1.0f};

protected:
    ISnakeTrigger() = default;
    ISnakeTrigger(const ISnakeTrigger&) = default;
    ISnakeTrigger& operator=(const ISnakeTrigger&) = default;
};

}  // namespace game
