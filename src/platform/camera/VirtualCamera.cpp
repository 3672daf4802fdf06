/*
 * Places a node relative to the one it follows and reports the result as a camera pose. Enabling
 * takes an activation number and joins the scene's registry; disabling leaves it. UpdatePose keeps
 * no position of its own: it damps from wherever the node stands, so moving the node from
 * elsewhere shifts the start of the next step.
 */
#include "platform/camera/VirtualCamera.h"

#include <cmath>

#include "platform/camera/VirtualCameraRegistry.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"

namespace platform {

void VirtualCamera::OnEnable() {
    if (Scene* scene = GetScene()) {
        auto& registry = scene->Module<VirtualCameraRegistry>();
        _activation = registry.NextActivation();
        registry.Add(this);
    }
    _snap = true;
}

void VirtualCamera::OnDisable() {
    if (Scene* scene = GetScene()) {
        if (auto* registry = scene->FindModule<VirtualCameraRegistry>())
            registry->Remove(this);
    }
}

void VirtualCamera::Prioritize() {
    if (Scene* scene = GetScene())
        _activation = scene->Module<VirtualCameraRegistry>().NextActivation();
}

glm::vec3 VirtualCamera::TargetPosition() const {
    // Without a target the node is its own goal, so damping has no gap to close.
    if (!Follow)
        return GetNode().Position();
    if (OffsetSpace == FollowOffsetSpace::Target)
        return Follow->Position() + Follow->Rotation() * FollowOffset;
    return Follow->Position() + FollowOffset;
}

void VirtualCamera::UpdatePose(float deltaTime) {
    Node& node = GetNode();
    glm::vec3 target = TargetPosition();
    glm::vec3 position = target;
    if (!_snap && deltaTime > 0.0f) {
        glm::vec3 current = node.Position();
        for (int axis = 0; axis < 3; ++axis) {
            if (Damping[axis] > 0.0f) {
                // The share of the gap left after this step: with damping 0.5 and a step of 0.5
                // seconds it is e^-1, so a gap of 10 shrinks to about 3.7. Being exponential, two
                // half steps leave the same share as one whole step.
                float keep = std::exp(-deltaTime / Damping[axis]);
                position[axis] = target[axis] + (current[axis] - target[axis]) * keep;
            }
        }
    } else if (!_snap) {
        // When no time passes, damping on any axis holds the node still on all three.
        position = Damping == glm::vec3(0.0f) ? target : node.Position();
    }
    _snap = false;
    node.SetPosition(position);
    // Aiming comes after the move because the direction depends on the new position.
    if (Aim == AimMode::LookAt && LookAt)
        node.LookAt(LookAt->Position() + LookAtOffset);
}

CameraPose VirtualCamera::Pose() const {
    const Node& node = GetNode();
    return CameraPose{node.Position(), node.Rotation(), FieldOfView};
}

void VirtualCamera::Reflect(FieldVisitor& v) {
    v("Priority", Priority);
    v("Follow", Follow);
    v("FollowOffset", FollowOffset);
    v("OffsetSpace", OffsetSpace);
    v("Damping", Damping);
    v("Aim", Aim);
    v("LookAt", LookAt);
    v("LookAtOffset", LookAtOffset);
    v("FieldOfView", FieldOfView);
    v("BlendInTime", BlendInTime);
    v("BlendInEase", BlendInEase);
}

}  // namespace platform
