/*
 * Turns a snake's position into steering input by looking a little way ahead on a bezier path.
 * Awake and SetPath place the authored points in _worldPath, and GetInputVector queries only that
 * copy. Start supplies the width the drag is divided by, so it has to run before the first query.
 */
#include "snake/movement/PathSteeringHandler.h"

#include <vector>

#include <fmt/format.h>

#include "platform/core/Errors.h"
#include "platform/core/MathHelper.h"
#include "platform/core/Node.h"
#include "platform/input/Input.h"

namespace game {

namespace {

std::size_t MinimumPoints(bool closed) {
    return closed ? 3 : 2;
}

}  // namespace

void PathSteeringHandler::Awake() {
    // Set ahead of the check, so a path handed over through SetPath after a throw here is still
    // built.
    _awake = true;
    // Checked here rather than when read: a template may leave the path to the level that
    // places it.
    if (_path.Points().size() < MinimumPoints(_path.IsClosed())) {
        throw platform::InvalidOperationError(fmt::format("_path needs at least {} points, got {}",
                                                          MinimumPoints(_path.IsClosed()),
                                                          _path.Points().size()));
    }
    BuildWorldPath();
}

void PathSteeringHandler::Start() {
    // A tenth of the screen: world units of sideways offset per unit of drag.
    _screenWidth = platform::Input::ScreenWidth() / 10;
}

void PathSteeringHandler::SetPath(std::vector<glm::vec3> points, bool closed) {
    _path.SetPoints(std::move(points), closed);
    if (_awake)
        BuildWorldPath();
}

void PathSteeringHandler::BuildWorldPath() {
    if (_path.Points().size() < MinimumPoints(_path.IsClosed()))
        return;
    std::vector<glm::vec3> world = _path.Points();
    if (platform::Node* parent = GetNode().Parent()) {
        for (glm::vec3& p : world)
            p = parent->TransformPoint(p);
    }
    _worldPath.SetPoints(std::move(world), _path.IsClosed());
}

glm::vec3 PathSteeringHandler::GetInputVector(const glm::vec3& currentPosition, float deltaTime,
                                              float /*roadWidth*/) {
    const float closest = _worldPath.GetClosestDistanceAlongPath(currentPosition);
    const glm::vec3 target = _worldPath.GetPointAtDistance(closest + _speed * deltaTime,
                                                           platform::EndOfPathInstruction::Stop);
    // The end test measures the target, not the snake: at speed 15 and a 0.02 s step the target
    // leads by 0.3, so the input drops to zero when the snake is still about 0.4 from the end.
    const float targetDistance = _worldPath.GetClosestDistanceAlongPath(target);
    if (glm::abs(_worldPath.Length() - targetDistance) < DISTANCE_EPSILON)
        return glm::vec3(0.0f);
    // With a stored width of 108, a target 5.4 units to the right gives 0.05, and beyond 10.8
    // units the drag is held at 0.1.
    const float drag = (target.x - currentPosition.x) / static_cast<float>(_screenWidth);
    return {platform::Clamp(drag, -0.1f, 0.1f), 0.0f, target.z > currentPosition.z ? 1.0f : -1.0f};
}

void PathSteeringHandler::Reflect(platform::FieldVisitor& v) {
    v("_path", _path);
    v("_speed", _speed);
}

}  // namespace game
