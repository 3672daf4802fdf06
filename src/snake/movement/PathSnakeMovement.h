#pragma once
// A scripted path: the snake heads flat (no ground following) for each waypoint in turn at
// three times its forward speed. A waypoint counts as reached once the snake is within 0.1 of
// it along the track (z), or past it; at most one waypoint is passed per frame. After the last
// one it raises OnComplete and keeps its last heading until its owner removes it.
#include <vector>

#include "snake/movement/ISnakeMovement.h"

namespace platform {
class Node;
}

namespace game {

class PathSnakeMovement final : public ISnakeMovement {
public:
    // The waypoints in order, read for their positions each frame; they must outlive the
    // strategy. Missing (null) ones are left out.
    explicit PathSnakeMovement(const std::vector<platform::Node*>& points);
    // Starts over along these waypoints as if new, for a pooled one no movement holds any
    // more; the list's storage is reused.
    void Restart(const std::vector<platform::Node*>& points);

    const std::vector<platform::Node*>& Points() const { return _points; }
    int TargetPointIndex() const { return _targetPointIndex; }

    SnakeMovementPriorityType Priority() const override {
        return SnakeMovementPriorityType::Medium;
    }
    // The input is ignored.
    glm::vec3 GetMovementVector(float timeStep, const glm::vec3& input) override;
    void Dispose() override {}

private:
    // The last heading, kept for every call from the one that completes the path on.
    glm::vec3 Finish(float timeStep);

    std::vector<platform::Node*> _points;
    glm::vec3 _previousDirection{0.0f};
    int _targetPointIndex = 0;
};

}  // namespace game
