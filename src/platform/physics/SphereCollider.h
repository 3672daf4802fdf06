#pragma once
// A sphere: `center` in the node's local space and `radius`, scaled in the world by the
// largest of the node's scale factors.
#include <glm/glm.hpp>

#include "platform/physics/Collider.h"

namespace platform {

class SphereCollider : public ComponentT<SphereCollider, Collider> {
public:
    static constexpr const char* kTypeName = "SphereCollider";

    ShapeType Type() const override { return ShapeType::Sphere; }
    const glm::vec3& Center() const { return _center; }
    void SetCenter(const glm::vec3& center);
    float Radius() const { return _radius; }
    void SetRadius(float radius);

    void Reflect(FieldVisitor& v) override;

protected:
    WorldShape BuildShape(const glm::mat4& localToWorld) const override;

private:
    glm::vec3 _center{0.0f};
    float _radius = 0.5f;
};

}  // namespace platform
