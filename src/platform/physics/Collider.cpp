#include "platform/physics/Collider.h"

#include <fmt/format.h>
#include <cmath>

#include "platform/core/Errors.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

Collider::~Collider() {
    // Normally gone already (OnDisable runs before a live component is freed); this covers a
    // collider freed some other way while registered.
    if (_world)
        _world->Unregister(*this);
}

int Collider::Layer() const {
    return GetNode().Layer();
}

WorldShape Collider::Shape() const {
    if (!node())
        throw InvalidOperationError(fmt::format("{} is not on a node", TypeName()));
    return BuildShape(GetNode().LocalToWorld());
}

void Collider::Reflect(FieldVisitor& v) {
    v("isTrigger", isTrigger);
}

void Collider::OnEnable() {
    GetScene()->Module<PhysicsWorld>().Register(*this);
}

void Collider::OnDisable() {
    if (_world)
        _world->Unregister(*this);
}

void Collider::ShapeChanged() {
    if (_world)
        _world->Refresh(*this);
}

TransformFrame TransformFrame::From(const glm::mat4& m) {
    constexpr float kTiny = 1e-30f;
    TransformFrame f;
    f.matrix = m;
    glm::vec3 c[3] = {glm::vec3(m[0]), glm::vec3(m[1]), glm::vec3(m[2])};
    for (int i = 0; i < 3; ++i)
        f.scale[i] = glm::length(c[i]);
    // Zero scale along an axis flattens the shape; the axes still have to be a frame.
    glm::vec3 a0;
    if (f.scale[0] > kTiny) {
        a0 = c[0] / f.scale[0];
    } else {
        glm::vec3 n = glm::cross(c[1], c[2]);
        float l = glm::length(n);
        a0 = l > kTiny ? n / l : glm::vec3(1, 0, 0);
    }
    glm::vec3 a1 = c[1] - a0 * glm::dot(c[1], a0);
    float l1 = glm::length(a1);
    if (l1 > kTiny * 1e10f) {
        a1 /= l1;
    } else {
        glm::vec3 helper = std::fabs(a0.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        a1 = glm::normalize(glm::cross(a0, helper));
    }
    glm::vec3 a2 = glm::cross(a0, a1);
    // Keep the third axis pointing the way the transform's does (a mirror flips it).
    if (glm::dot(a2, c[2]) < 0.0f)
        a2 = -a2;
    f.axis[0] = a0;
    f.axis[1] = a1;
    f.axis[2] = a2;
    return f;
}

}  // namespace platform
