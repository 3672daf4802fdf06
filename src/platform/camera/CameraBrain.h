#pragma once
// Drives the camera on its node from the scene's virtual cameras. Every post-update step it
// updates the live virtual cameras, shows the best one (highest priority; among equals the
// most recently activated) and, when the best one changes, blends from what the camera
// showed to the new one over the new camera's blend-in time (or the brain's default) with an
// ease. A blend interrupted by another change starts from the pose of that moment. The
// result goes to the node's pose and to the field of view of its Camera, if it has one; then
// OnCameraUpdated is raised, for whatever must follow the camera after it moved.
//
// Time is the scaled frame time unless IgnoreTimeScale. On the frame a switch happens the
// camera still shows the blend's start; each later frame advances the blend.
#include "platform/camera/CameraPose.h"
#include "platform/core/Component.h"
#include "platform/core/Ease.h"
#include "platform/core/Event.h"

namespace platform {

class VirtualCamera;

class CameraBrain : public ComponentT<CameraBrain> {
public:
    static constexpr const char* kTypeName = "CameraBrain";

    float DefaultBlendTime = 2.0f;
    Ease DefaultBlendEase = Ease::InOutCubic;
    bool IgnoreTimeScale = false;

    Event<> OnCameraUpdated;

    // The virtual camera shown (blended towards), or null.
    VirtualCamera* ActiveVirtualCamera() const { return _active; }
    bool IsBlending() const { return _blending; }
    // 0 at the start of a blend, 1 at its end (and when not blending).
    float BlendProgress() const;
    const CameraPose& Pose() const { return _pose; }
    float FieldOfView() const { return _pose.fieldOfView; }

    // The next change of camera, or the blend now running, completes at once.
    void Cut() { _cut = true; }

    // The post-update step; runs by itself while the brain is enabled in a scene.
    void UpdateCamera(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(FieldVisitor& v) override;

private:
    void Apply();

    EventToken _postUpdate = 0;
    VirtualCamera* _active = nullptr;
    VirtualCamera* _from = nullptr;  // live outgoing camera, while it exists
    CameraPose _fromPose;
    CameraPose _pose;
    bool _hasPose = false;
    bool _blending = false;
    float _blendElapsed = 0.0f;
    float _blendTime = 0.0f;
    Ease _blendEase = Ease::Linear;
    bool _cut = false;
};

}  // namespace platform
