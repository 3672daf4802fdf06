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
class PathSnakeMovement;

class PathElement : public platform::ComponentT<PathElement> {
public:
    static constexpr const char* kTypeName = "PathElement";

    std::vector<platform::Node*> _points;

    PathElement() = default;
    // A copy (an instance of a prefab) makes its own movement.
    PathElement(const PathElement& other);
    ~PathElement() override;
    void Awake() override;

    const std::vector<platform::Node*>& Points() const { return _points; }
    // The waypoints' world positions, in order (missing ones left out).
    std::vector<glm::vec3> WorldPoints() const;
    // A PathSnakeMovement along the waypoints, started from the first, for the path trigger to
    // install: the element's own one (made when it woke) when no movement holds it any more.
    std::shared_ptr<ISnakeMovement> GetMovement() const;

    void Reflect(platform::FieldVisitor& v) override;

private:
    mutable std::shared_ptr<PathSnakeMovement> _movement;
};

}  // namespace game
