#pragma once
// An enemy snake's finger: steers it along an authored bezier path by producing input in the
// same form as the player's touch (x = a drag bounded to a tenth of the screen per frame,
// z = full throttle towards the path's next point). The target runs `_speed` world units per
// second ahead of the snake's closest point on the path; within DISTANCE_EPSILON of the path's
// end the input is zero and the enemy stops.
//
// The path's points are authored in the space of this node's parent (the level) and placed
// in the world when the component wakes.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/path/BezierPath.h"

namespace game {

class PathSteeringHandler : public platform::ComponentT<PathSteeringHandler> {
public:
    static constexpr const char* kTypeName = "PathSteeringHandler";
    static constexpr float DISTANCE_EPSILON = 0.1f;

    PathSteeringHandler() = default;
    // A copy carries the authored path and speed; it places its path when it wakes itself.
    PathSteeringHandler(const PathSteeringHandler& other)
        : ComponentT(other), _path(other._path), _speed(other._speed) {}

    // `roadWidth` is accepted for the input handlers' common call and not used.
    glm::vec3 GetInputVector(const glm::vec3& currentPosition, float deltaTime, float roadWidth);

    // The path in world space (built when the component wakes; an unbuilt path throws on
    // queries).
    const platform::BezierPath& Path() const { return _worldPath; }
    // Authoring from code: points in the parent's space, as in data. Rebuilds at once when
    // the component is already awake.
    void SetPath(std::vector<glm::vec3> points, bool closed = false);
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    int ScreenWidth() const { return _screenWidth; }

    void Awake() override;
    void Start() override;
    void Reflect(platform::FieldVisitor& v) override;

private:
    void BuildWorldPath();

    platform::BezierPath _path;
    float _speed = 15.0f;
    int _screenWidth = 0;
    platform::BezierPath _worldPath;
    bool _awake = false;
};

}  // namespace game
