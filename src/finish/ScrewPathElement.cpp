/*
 * Computes a helix from an angle in degrees. Distance lookups scale distance to angle using the
 * full angle and length that Rebuild stores, so Rebuild must run first and again after a shape
 * field changes.
 */
#include "finish/ScrewPathElement.h"

#include <cmath>

#include "platform/core/MathHelper.h"
#include "platform/core/Node.h"

namespace game {

glm::vec3 ScrewPathElement::PointAtAngle(float angle) const {
    // The direction's sign applies to the start angle too: clockwise, a start of 90 lies at -90.
    // Height depends on the swept angle alone.
    const float theta =
        (_startPointAngle + angle) * static_cast<float>(_direction) * (TWO_PI * 0.5f) / 180.0f;
    const glm::vec3 local(std::cos(theta) * _radius, angle / 360.0f * _verticalStep,
                          std::sin(theta) * _radius);
    return node() ? GetNode().TransformPoint(local) : local;
}

void ScrewPathElement::Rebuild() {
    _fullRotationAngle = _turnCount * 360.0f;
    _startPoint = PointAtAngle(0.0f);
    _endPoint = PointAtAngle(_fullRotationAngle);
    // Unrolled, one turn is the hypotenuse of its rise and circumference: radius 0.5 and step 1
    // give about 3.3. A negative turn count winds downwards, yet its length stays positive.
    const float circumference = TWO_PI * _radius;
    _length = std::abs(_turnCount) *
              std::sqrt(_verticalStep * _verticalStep + circumference * circumference);
}

glm::vec3 ScrewPathElement::GetPointAtDistance(float distance) const {
    // A helix of no length is its start point.
    if (_length <= 0.0f)
        return _startPoint;
    return PointAtAngle(_fullRotationAngle * distance / _length);
}

glm::vec3 ScrewPathElement::GetDirectionAtDistance(float distance) const {
    if (_length <= 0.0f)
        return glm::vec3(0.0f);
    const float t = distance / _length;
    float a = t;
    float b = t + DIRECTION_STEP;
    // At the end the chord is taken backwards, from 0.95 to 1, so it stays on the ramp.
    if (platform::Approximately(t, 1.0f)) {
        a = t - DIRECTION_STEP;
        b = t;
    }
    return platform::Normalize(PointAtAngle(b * _fullRotationAngle) -
                               PointAtAngle(a * _fullRotationAngle));
}

void ScrewPathElement::Reflect(platform::FieldVisitor& v) {
    v("_radius", _radius);
    v("_startPointAngle", _startPointAngle);
    v("_verticalStep", _verticalStep);
    v("_turnCount", _turnCount);
    v("_direction", _direction);
}

}  // namespace game
