#pragma once
// The spiral through a pipe, in three phases, one per call:
//   entry     straight at forward speed to the entry point, the pipe's surface above its
//             main point;
//   rotation  a private copy of the main point runs along the pipe's axis at the pipe's
//             forward speed and turns about it at the pipe's rotation speed; the snake is put
//             on the pipe's surface above the copy, until the copy has covered the pipe's
//             length;
//   exit      straight at forward speed to the exit point.
// A snake entering left of the track centre (x < 0) turns the other way from one entering at
// or right of it. OnComplete is raised on the call that reaches the exit point and on every
// call after it. The copy keeps the main point's parent, so a pipe that moves or tilts
// carries the spiral with it.
//
// Entry and exit steps stop on their target instead of overshooting it: with a frame step
// longer than twice the reach distance an overshooting snake would swing across its target
// forever.
//
// A pipe keeps one spiral and restarts it for the next snake (see RotationElement), so a
// restarted spiral is in every way a new one: the same steps, no listeners.
#include <glm/gtc/quaternion.hpp>

#include "snake/movement/ISnakeMovement.h"

namespace platform {
class Node;
}

namespace game {

class RotationMovement final : public ISnakeMovement {
public:
    // `position`: the snake's position as it enters. The main point's parent and the exit
    // point must outlive the strategy; the main point itself is only copied.
    RotationMovement(const glm::vec3& position, const platform::Node& mainPoint,
                     const platform::Node& exitPoint, float pipeRadius, float forwardSpeed,
                     float rotationSpeed, float length);
    // A spiral through no pipe, for a pipe to keep until it hands it out: it is over (every
    // call completes and returns zero) until Restart.
    RotationMovement();

    // As if newly made with these arguments: the phases from the entry on, the listeners of
    // OnComplete dropped, the snake's radius 0 until Initialize.
    void Restart(const glm::vec3& position, const platform::Node& mainPoint,
                 const platform::Node& exitPoint, float pipeRadius, float forwardSpeed,
                 float rotationSpeed, float length);

    // The controller passes the body's current half width.
    void Initialize(float snakeRadius);

    // The share of the pipe's length the spiral has covered (above 1 once it is through).
    float Progress() const;
    // +1 or -1: the sense of the turn about the pipe's axis.
    float RotationDirection() const { return _rotationDirection; }
    const glm::vec3& EntryPoint() const { return _entryPoint; }
    bool IsEntry() const { return _isEntry; }
    bool IsRotation() const { return _isRotation; }
    bool IsExit() const { return _isExit; }

    SnakeMovementPriorityType Priority() const override { return SnakeMovementPriorityType::High; }
    // The input is ignored.
    glm::vec3 GetMovementVector(float timeStep, const glm::vec3& input) override;
    void Dispose() override {}

private:
    // The private copy of the main point: its pose local to the main point's parent (the world
    // when it has none), so that it follows the parent as the main point would.
    class AxisPoint {
    public:
        AxisPoint() = default;
        explicit AxisPoint(const platform::Node& source);
        glm::vec3 Position() const;
        glm::quat Rotation() const;
        glm::vec3 Up() const;
        // `distance` world units along its own forward axis.
        void Advance(float distance);
        // About its own forward axis.
        void Turn(float degrees);

    private:
        const platform::Node* _parent = nullptr;
        glm::vec3 _localPosition{0.0f};
        glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    // A straight step towards `target` that stops on it; `reached` once within `reach` of it.
    glm::vec3 StepTowards(const glm::vec3& target, float timeStep, float reach, bool& reached);
    void Complete();

    AxisPoint _mainPoint;
    // Null only while the spiral runs through no pipe (and is over).
    const platform::Node* _exitPoint = nullptr;
    glm::vec3 _entryPoint{0.0f};
    float _pipeRadius = 0.0f;
    float _forwardSpeed = 0.0f;
    // Degrees per second.
    float _rotationSpeed = 0.0f;
    float _length = 0.0f;
    float _rotationDirection = 1.0f;
    float _currentLength = 0.0f;
    bool _isEntry = false;
    bool _isRotation = false;
    bool _isExit = false;
    float _snakeRadius = 0.0f;
};

}  // namespace game
