#pragma once
// A pipe the snake spirals through: its axis starts at the main point and leads to the exit
// point; the snake winds around it at _radius, moving along it at _forwardSpeed and turning
// at _rotationSpeed, over _length. The rotation trigger asks it for the movement.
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

    void Reflect(platform::FieldVisitor& v) override;

protected:
    // The spiral GetMovement hands out, for kinds of pipe that follow its progress.
    std::shared_ptr<RotationMovement> CreateMovement(const glm::vec3& position) const;
};

}  // namespace game
