#pragma once
// An axis-aligned rectangle: a corner and a size.
#include <glm/glm.hpp>

namespace platform {

struct UIRect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};

    glm::vec2 Max() const { return min + size; }
    glm::vec2 Center() const { return min + size * 0.5f; }
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
    bool operator==(const UIRect&) const = default;
};

}  // namespace platform
