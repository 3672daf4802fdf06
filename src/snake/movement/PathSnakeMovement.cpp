#include "snake/movement/PathSnakeMovement.h"

#include "platform/core/MathHelper.h"
#include "platform/core/Node.h"

namespace game {

namespace {

// How near along the track a waypoint counts as reached.
constexpr float REACH_DISTANCE = 0.1f;
// A path is run at this many times the forward speed.
constexpr float PATH_SPEED_FACTOR = 3.0f;

}  // namespace

PathSnakeMovement::PathSnakeMovement(const std::vector<platform::Node*>& points) {
    _points.reserve(points.size());
    for (platform::Node* point : points) {
        if (point)
            _points.push_back(point);
    }
}

void PathSnakeMovement::Restart(const std::vector<platform::Node*>& points) {
    OnComplete.Clear();
    Position = glm::vec3(0.0f);
    _points.clear();
    for (platform::Node* point : points) {
        if (point)
            _points.push_back(point);
    }
    _previousDirection = glm::vec3(0.0f);
    _targetPointIndex = 0;
}

glm::vec3 PathSnakeMovement::Finish(float timeStep) {
    const glm::vec3 movement = glm::vec3(_previousDirection.x, 0.0f, _previousDirection.z) *
                               Config().ForwardSpeed() * timeStep;
    if (OnComplete.HasSubscribers())
        OnComplete.Invoke();
    return movement;
}

glm::vec3 PathSnakeMovement::GetMovementVector(float timeStep, const glm::vec3&) {
    const int count = static_cast<int>(_points.size());
    // Past the end already (an owner that did not remove the strategy on completion, or a
    // path with no waypoints): complete again with the last heading.
    if (_targetPointIndex >= count)
        return Finish(timeStep);
    glm::vec3 w = _points[static_cast<std::size_t>(_targetPointIndex)]->Position();
    if (w.z - Position.z <= REACH_DISTANCE) {
        ++_targetPointIndex;
        if (_targetPointIndex >= count)
            return Finish(timeStep);
        w = _points[static_cast<std::size_t>(_targetPointIndex)]->Position();
    }
    const glm::vec3 d = platform::Normalize(w - Position);
    _previousDirection = d;
    return glm::vec3(d.x, 0.0f, d.z) * Config().ForwardSpeed() * timeStep * PATH_SPEED_FACTOR;
}

}  // namespace game
