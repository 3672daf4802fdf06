#pragma once
// A camera placement the brain can show. It follows a target at an offset (world axes, or
// the target's own axes), optionally damped, and aims either with its node's rotation (set
// it in data or from code) or at a look-at target. Its node is moved to the pose it computes,
// so the pose can be read back from the node like any other.
//
// The brain updates the live virtual cameras every frame, in its post-update step, before
// choosing and blending (a virtual camera does nothing without a brain).
#include <glm/glm.hpp>

#include "platform/camera/CameraPose.h"
#include "platform/core/Component.h"
#include "platform/core/Ease.h"

namespace platform {

enum class FollowOffsetSpace { World, Target };
enum class AimMode { NodeRotation, LookAt };

template <>
struct EnumNames<FollowOffsetSpace> {
    static constexpr const char* names[] = {"World", "Target"};
};
template <>
struct EnumNames<AimMode> {
    static constexpr const char* names[] = {"NodeRotation", "LookAt"};
};

class VirtualCamera : public ComponentT<VirtualCamera> {
public:
    static constexpr const char* kTypeName = "VirtualCamera";

    int Priority = 10;
    Node* Follow = nullptr;
    glm::vec3 FollowOffset{0.0f, 5.0f, -10.0f};
    FollowOffsetSpace OffsetSpace = FollowOffsetSpace::World;
    // Seconds to close most of a gap per world axis (a time constant); 0 follows rigidly.
    glm::vec3 Damping{0.0f};
    AimMode Aim = AimMode::NodeRotation;
    Node* LookAt = nullptr;
    glm::vec3 LookAtOffset{0.0f};
    float FieldOfView = 60.0f;
    // A blend towards this camera lasts this long with this ease; negative: the brain's default.
    float BlendInTime = -1.0f;
    Ease BlendInEase = Ease::InOutCubic;

    // Makes this the most recently activated among cameras of its priority.
    void Prioritize();
    std::uint64_t ActivationOrder() const { return _activation; }

    // Advances the follow and aim by deltaTime seconds and moves the node there. The first
    // update after activation (or after SnapNextUpdate) ignores damping.
    void UpdatePose(float deltaTime);
    void SnapNextUpdate() { _snap = true; }
    // The pose of the last update (the node's pose before any).
    CameraPose Pose() const;

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(FieldVisitor& v) override;

private:
    glm::vec3 TargetPosition() const;

    std::uint64_t _activation = 0;
    bool _snap = true;
};

}  // namespace platform
