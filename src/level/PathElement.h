#pragma once
// A level prop that hands the snake a scripted path: its waypoints, in order. The path
// trigger asks it for the movement that follows them.
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/core/Component.h"

namespace platform {
class Node;
}

namespace game {

class ISnakeMovement;

class PathElement : public platform::ComponentT<PathElement> {
public:
    static constexpr const char* kTypeName = "PathElement";

    std::vector<platform::Node*> _points;

    const std::vector<platform::Node*>& Points() const { return _points; }
    // The waypoints' world positions, in order (missing ones left out).
    std::vector<glm::vec3> WorldPoints() const;
    // A new PathSnakeMovement along the waypoints, for the path trigger to install.
    std::shared_ptr<ISnakeMovement> GetMovement() const;

    void Reflect(platform::FieldVisitor& v) override;
};

}  // namespace game
