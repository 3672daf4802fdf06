/*
 * Holds a capsule's local fields and turns them into a world-space segment with a radius; each
 * setter ends in ShapeChanged, through which a registered collider's world calls BuildShape again.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace platform {

void CapsuleCollider::SetCenter(const glm::vec3& center) {
    _center = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    _height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        throw std::invalid_argument(
            "CapsuleCollider direction must be 0 (x), 1 (y) or 2 (z), not " + std::to_string(axis));
    }
    _direction = axis;
    ShapeChanged();
}

void CapsuleCollider::Reflect(FieldVisitor& v) {
    Collider::Reflect(v);
    v("center", _center);
    v("radius", _radius);
    v("height", _height);
    v("direction", _direction);
    // The visitor may have written the fields directly, bypassing the setters and the direction
    // check, so the cached shape is rebuilt here.
    ShapeChanged();
}

WorldShape CapsuleCollider::BuildShape(const glm::mat4& localToWorld) const {
    TransformFrame f = TransformFrame::From(localToWorld);
    // Authored data with a direction out of range reads as the default, y.
    int d = _direction >= 0 && _direction <= 2 ? _direction : 1;
    // The modulo picks the other two axes: for d = 1 they are 2 and 0.
    float radial = std::max(f.scale[(d + 1) % 3], f.scale[(d + 2) % 3]);
    float r = std::fabs(_radius) * radial;
    // Height 2 and radius 0.5 at unit scale give 1 - 0.5 = 0.5; the clamp makes a short capsule's
    // ends coincide instead of crossing over.
    float halfSegment = std::max(0.0f, std::fabs(_height) * f.scale[d] * 0.5f - r);
    glm::vec3 c = f.Point(_center);
    glm::vec3 a = f.axis[d] * halfSegment;
    return WorldShape::Capsule(c - a, c + a, r);
}

}  // namespace platform
