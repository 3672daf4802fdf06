/*
 * Lends one spiral to the snakes that enter the pipe. GetMovement passes through CreateMovement,
 * which checks both points and then restarts the kept RotationMovement or replaces it. The choice
 * rests on the shared pointer's reference count, so whoever uses a movement has to keep its
 * shared_ptr for as long as it does.
 */
#include "level/RotationElement.h"

#include <fmt/format.h>

#include "platform/core/Errors.h"
#include "platform/core/MathHelper.h"
#include "platform/core/Node.h"
#include "snake/movement/RotationMovement.h"

namespace game {

// _movement is left out on purpose: two pipes sharing one spiral would hold each other's count
// above 1.
RotationElement::RotationElement(const RotationElement& other)
    : ComponentT(other),
      _mainPoint(other._mainPoint),
      _exitPoint(other._exitPoint),
      _radius(other._radius),
      _forwardSpeed(other._forwardSpeed),
      _rotationSpeed(other._rotationSpeed),
      _length(other._length) {}

RotationElement::~RotationElement() = default;

void RotationElement::Awake() {
    if (!_movement)
        _movement = std::make_shared<RotationMovement>();
}

void RotationElement::Reflect(platform::FieldVisitor& v) {
    v("_mainPoint", _mainPoint);
    v("_exitPoint", _exitPoint);
    v("_radius", _radius);
    v("_forwardSpeed", _forwardSpeed);
    v("_rotationSpeed", _rotationSpeed);
    v("_length", _length);
}

glm::vec3 RotationElement::Axis() const {
    if (!_mainPoint || !_exitPoint)
        return glm::vec3(0.0f);
    return platform::Normalize(_exitPoint->Position() - _mainPoint->Position());
}

const std::shared_ptr<RotationMovement>& RotationElement::CreateMovement(
    const glm::vec3& position) {
    auto missing = [this](const char* field) {
        return platform::NullReferenceError(
            fmt::format("{}: RotationElement field \"{}\" is not set", GetNode().Path(), field));
    };
    if (!_mainPoint)
        throw missing("_mainPoint");
    if (!_exitPoint)
        throw missing("_exitPoint");
    // A count of 1 means only this pipe holds the spiral. At 2 or more someone still uses it, and
    // Restart would move that snake to the new position, so the pointer is replaced and the old
    // spiral lives on with its holder.
    if (_movement && _movement.use_count() == 1) {
        _movement->Restart(position, *_mainPoint, *_exitPoint, _radius, _forwardSpeed,
                           _rotationSpeed, _length);
    } else {
        _movement = std::make_shared<RotationMovement>(position, *_mainPoint, *_exitPoint, _radius,
                                                       _forwardSpeed, _rotationSpeed, _length);
    }
    return _movement;
}

std::shared_ptr<ISnakeMovement> RotationElement::GetMovement(const glm::vec3& position) {
    return CreateMovement(position);
}

}  // namespace game
