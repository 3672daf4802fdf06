#pragma once
// Base of the collision shapes a node carries (BoxCollider, SphereCollider, CapsuleCollider).
// A collider takes part in the scene's physics (PhysicsWorld) while it is enabled on an active
// node: it registers when enabled and leaves when disabled, deactivated or destroyed. Its
// layer is its node's layer; its shape follows the node's world transform, scale included.
//
// A trigger collider (isTrigger) is a volume that reports contacts: every frame, each pair of
// colliders of which at least one is a trigger and which overlap gets OnTriggerEnter, Stay and
// Exit on the components of both nodes (see PhysicsWorld). Queries see triggers unless asked
// to ignore them.
#include <cstdint>
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/physics/WorldShape.h"

namespace platform {

class PhysicsWorld;

class Collider : public Component {
public:
    ~Collider() override;

    // Plain data, read by every query and contact pass as it is; nothing is cached from it.
    bool isTrigger = false;

    virtual ShapeType Type() const = 0;
    int Layer() const;
    // The shape in world space as the node stands now.
    WorldShape Shape() const;
    Aabb Bounds() const { return Shape().Bounds(); }
    // The collider's point nearest to `point`; `point` itself when it is inside.
    glm::vec3 ClosestPoint(const glm::vec3& point) const { return Shape().ClosestPoint(point); }
    // Registered with a scene's physics (enabled, on an active node in a scene).
    bool InPhysics() const { return _world != nullptr; }

    void Reflect(FieldVisitor& v) override;
    void OnEnable() override;
    Collider* AsCollider() final { return this; }
    void OnDisable() override;

protected:
    Collider() = default;
    // A copy has the authored fields only; it registers on its own when it is enabled.
    Collider(const Collider& other) : Component(other), isTrigger(other.isTrigger) {}

    // The world shape for a node transform; derived classes apply their authored fields.
    virtual WorldShape BuildShape(const glm::mat4& localToWorld) const = 0;
    // Derived classes call this after changing an authored field, so a registered collider's
    // cached world shape is rebuilt.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend class TriggerContacts;

    PhysicsWorld* _world = nullptr;
    std::uint32_t _id = 0;    // registration serial: orders contacts deterministically
    std::uint32_t _slot = 0;  // index of the world's proxy
};

// Shared by the derived shapes: the world transform's columns split into unit axes and the
// scale along them. A skewed transform (non-uniform scale under a rotated parent) is squared
// up, keeping the first axis and the plane of the first two.
struct TransformFrame {
    glm::mat4 matrix{1.0f};
    glm::vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    glm::vec3 scale{1.0f};  // non-negative
    static TransformFrame From(const glm::mat4& m);
    glm::vec3 Point(const glm::vec3& local) const {
        return glm::vec3(matrix * glm::vec4(local, 1.0f));
    }
};

}  // namespace platform
