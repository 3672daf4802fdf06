/*
 * Supplies a movement along authored waypoints, reusing one cached object while nobody else holds
 * it.
 */
#include "level/PathElement.h"

#include "platform/core/Node.h"
#include "snake/movement/PathSnakeMovement.h"

namespace game {

void PathElement::Reflect(platform::FieldVisitor& v) {
    v("_points", _points);
}

std::vector<glm::vec3> PathElement::WorldPoints() const {
    std::vector<glm::vec3> points;
    points.reserve(_points.size());
    for (const platform::Node* point : _points) {
        if (point)
            points.push_back(point->Position());
    }
    return points;
}

PathElement::PathElement(const PathElement& other) : ComponentT(other), _points(other._points) {}

PathElement::~PathElement() = default;

void PathElement::Awake() {
    _movement = std::make_shared<PathSnakeMovement>(_points);
}

// A use count of 1 means only this element holds the movement, so restarting it disturbs no one.
// Otherwise a new one takes its place in the cache, and the old one lives on with its holder.
std::shared_ptr<ISnakeMovement> PathElement::GetMovement() const {
    if (_movement && _movement.use_count() == 1) {
        _movement->Restart(_points);
        return _movement;
    }
    _movement = std::make_shared<PathSnakeMovement>(_points);
    return _movement;
}

}  // namespace game
