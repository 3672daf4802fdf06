/*
 * Turns a centre and edge lengths in local space into an oriented world box; the setters and
 * Reflect all end in ShapeChanged().
 */
#include "platform/physics/BoxCollider.h"

namespace platform {

void BoxCollider::SetCenter(const glm::vec3& center) {
    _center = center;
    ShapeChanged();
}

void BoxCollider::SetSize(const glm::vec3& size) {
    _size = size;
    ShapeChanged();
}

void BoxCollider::Reflect(FieldVisitor& v) {
    Collider::Reflect(v);
    v("center", _center);
    v("size", _size);
    // A reader may have changed the fields.
    ShapeChanged();
}

WorldShape BoxCollider::BuildShape(const glm::mat4& localToWorld) const {
    TransformFrame f = TransformFrame::From(localToWorld);
    WorldShape s;
    s.type = ShapeType::Box;
    s.center = f.Point(_center);
    for (int i = 0; i < 3; ++i)
        s.axis[i] = f.axis[i];
    // abs keeps the half extents positive: at scale 1 a size of (2, -4, 6) gives (1, 2, 3).
    s.half = glm::abs(_size) * f.scale * 0.5f;
    return s;
}

}  // namespace platform
