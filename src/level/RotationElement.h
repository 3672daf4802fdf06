#pragma once
// A pipe the snake spirals through: its axis starts at the main point and leads to the exit
// point; the snake winds around it at _radius, moving along it at _forwardSpeed and turning
// at _rotationSpeed, over _length. The rotation trigger asks it for the movement.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace platform {
class Node;
}

namespace game {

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

    void Reflect(platform::FieldVisitor& v) override;
};

}  // namespace game
