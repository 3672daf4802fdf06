#pragma once
// A pipe the snake spirals through: its axis starts at the main point and leads to the exit
// point; the snake winds around it at _radius, moving along it at _forwardSpeed and turning
// at _rotationSpeed, over _length. The rotation trigger asks it for the movement.
//
// The pipe owns the spiral it hands out and restarts it for the next snake once no movement
// holds it any more; only a snake entering while another is still on the pipe gets a new one
// (which the pipe then owns in its place). So the spiral is made when the level is built, not
// in a frame of play.
#include <glm/glm.hpp>
#include <memory>

#include "platform/core/Component.h"

namespace platform {
class Node;
}

namespace game {

class ISnakeMovement;
class RotationMovement;

class RotationElement : public platform::ComponentT<RotationElement> {
public:
    static constexpr const char* kTypeName = "RotationElement";

    RotationElement() = default;
    // Copies the authored fields; a copy (an instance of a prefab) makes its own spiral.
    RotationElement(const RotationElement& other);
    ~RotationElement() override;

    platform::Node* _mainPoint = nullptr;
    platform::Node* _exitPoint = nullptr;
    float _radius = 1.0f;
    float _forwardSpeed = 8.0f;
    float _rotationSpeed = 360.0f;
    float _length = 10.0f;

    platform::Node* MainPoint() const { return _mainPoint; }
    platform::Node* ExitPoint() const { return _exitPoint; }
    // The pipe's axis, from the main point towards the exit point (zero without both).
    glm::vec3 Axis() const;

    // A new RotationMovement for a snake entering at `position`, for the rotation trigger to
    // install (the controller initialises it with the body's half width). Throws
    // NullReferenceError naming the node and field when a point is missing.
    virtual std::shared_ptr<ISnakeMovement> GetMovement(const glm::vec3& position);

    // Makes the pipe's own spiral.
    void Awake() override;
    void Reflect(platform::FieldVisitor& v) override;

protected:
    // The spiral for a snake entering at `position`, started as new: the pipe's own one, or a
    // new one (then the pipe's own) while a movement still holds it.
    const std::shared_ptr<RotationMovement>& CreateMovement(const glm::vec3& position);
    // The spiral handed out last; before the first it is over and follows no pipe. Null only
    // before the pipe woke.
    const std::shared_ptr<RotationMovement>& OwnMovement() const { return _movement; }

private:
    std::shared_ptr<RotationMovement> _movement;
};

}  // namespace game
