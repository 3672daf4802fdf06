#pragma once
// A capsule: `center` in the node's local space, `radius`, `height` (end to end, the caps
// included) along the local axis `direction` (0 = x, 1 = y, 2 = z). In the world the height
// scales with the node's scale along that axis and the radius with the larger of the other two.
// A height below twice the radius leaves a sphere.
#include <glm/glm.hpp>

#include "platform/physics/Collider.h"

namespace platform {

class CapsuleCollider : public ComponentT<CapsuleCollider, Collider> {
public:
    static constexpr const char* kTypeName = "CapsuleCollider";

    ShapeType Type() const override { return ShapeType::Capsule; }
    const glm::vec3& Center() const { return _center; }
    void SetCenter(const glm::vec3& center);
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    int Direction() const { return _direction; }
    // std::invalid_argument unless 0, 1 or 2.
    void SetDirection(int axis);

    void Reflect(FieldVisitor& v) override;

protected:
    WorldShape BuildShape(const glm::mat4& localToWorld) const override;

private:
    glm::vec3 _center{0.0f};
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

}  // namespace platform
