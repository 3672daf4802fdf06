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

std::shared_ptr<ISnakeMovement> PathElement::GetMovement() const {
    return std::make_shared<PathSnakeMovement>(_points);
}

}  // namespace game
