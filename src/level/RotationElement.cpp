#include "level/RotationElement.h"

#include "platform/core/MathHelper.h"
#include "platform/core/Node.h"

namespace game {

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

}  // namespace game
