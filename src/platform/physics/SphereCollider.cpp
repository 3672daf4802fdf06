/*
 * Builds a world sphere from a local centre and radius, and calls ShapeChanged after each change
 * to either of them.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace platform {

void SphereCollider::SetCenter(const glm::vec3& center) {
    _center = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void SphereCollider::Reflect(FieldVisitor& v) {
    Collider::Reflect(v);
    v("center", _center);
    v("radius", _radius);
    // A visitor that writes the fields bypasses the setters, so the change is signalled here.
    ShapeChanged();
}

WorldShape SphereCollider::BuildShape(const glm::mat4& localToWorld) const {
    TransformFrame f = TransformFrame::From(localToWorld);
    float s = std::max(f.scale.x, std::max(f.scale.y, f.scale.z));
    return WorldShape::Sphere(f.Point(_center), std::fabs(_radius) * s);
}

}  // namespace platform
