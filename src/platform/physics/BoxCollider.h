#pragma once
// A box: `center` and `size` (full edge lengths) in the node's local space. In the world it is
// the node transform's oriented box, its scale included.
#include <glm/glm.hpp>

#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider : public ComponentT<BoxCollider, Collider> {
public:
    static constexpr const char* kTypeName = "BoxCollider";

    ShapeType Type() const override { return ShapeType::Box; }
    const glm::vec3& Center() const { return _center; }
    void SetCenter(const glm::vec3& center);
    const glm::vec3& Size() const { return _size; }
    void SetSize(const glm::vec3& size);

    void Reflect(FieldVisitor& v) override;

protected:
    WorldShape BuildShape(const glm::mat4& localToWorld) const override;

private:
    glm::vec3 _center{0.0f};
    glm::vec3 _size{1.0f};
};

}  // namespace platform
