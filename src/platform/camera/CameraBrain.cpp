/*
 * Runs one camera step after each scene update, through a subscription held while the brain is
 * enabled. A step drops pointers to cameras that have gone, moves the live ones, asks the registry
 * for the best, starts or ends a blend, and writes the resulting pose to the node. The order
 * matters: poses are read only after the cameras have moved, and subscribers are told only after
 * the node has.
 */
#include "platform/camera/CameraBrain.h"

#include "platform/camera/VirtualCamera.h"
#include "platform/camera/VirtualCameraRegistry.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"

namespace platform {

void CameraBrain::OnEnable() {
    Scene* scene = GetScene();
    if (!scene)
        return;
    // The time source is chosen at each step, so IgnoreTimeScale can change while the brain is
    // enabled.
    _postUpdate = scene->OnPostUpdate.Subscribe(
        [this] { UpdateCamera(IgnoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime()); });
}

void CameraBrain::OnDisable() {
    if (Scene* scene = GetScene())
        scene->OnPostUpdate.Unsubscribe(&_postUpdate);
    _postUpdate = 0;
}

float CameraBrain::BlendProgress() const {
    if (!_blending || _blendTime <= 0.0f)
        return 1.0f;
    float t = _blendElapsed / _blendTime;
    return t > 1.0f ? 1.0f : t;
}

void CameraBrain::UpdateCamera(float deltaTime) {
    Scene* scene = GetScene();
    if (!scene)
        return;
    auto& registry = scene->Module<VirtualCameraRegistry>();
    // Cameras destroyed or disabled since the last step are gone from the registry; the
    // pointers kept here are only compared, never followed, until checked against it.
    auto gone = [&](VirtualCamera* c) { return !registry.Contains(c) || c->IsDestroyed(); };
    if (_active && gone(_active))
        _active = nullptr;
    if (_from && gone(_from))
        _from = nullptr;

    const auto& cameras = registry.Cameras();
    for (std::size_t i = 0; i < cameras.size(); ++i) {
        if (!cameras[i]->IsDestroyed())
            cameras[i]->UpdatePose(deltaTime);
    }
    // A blend follows its outgoing camera while that camera lives; once it is gone, the last pose
    // copied here stays as the start.
    if (_from)
        _fromPose = _from->Pose();

    VirtualCamera* best = registry.Best();
    bool switched = false;
    if (best != _active) {
        // Without an earlier pose there is nothing to blend from, so the first camera is shown at
        // once.
        bool blend = best && _hasPose && !_cut;
        float time = best && best->BlendInTime >= 0.0f ? best->BlendInTime : DefaultBlendTime;
        if (blend && time > 0.0f) {
            if (_blending || !_active) {
                // Starting from the pose now shown avoids a jump when a blend is interrupted or
                // the old camera has gone. With _from cleared, later steps leave this frozen pose
                // alone.
                _from = nullptr;
                _fromPose = _pose;
            } else {
                _from = _active;
                _fromPose = _active->Pose();
            }
            _blending = true;
            _blendElapsed = 0.0f;
            _blendTime = time;
            _blendEase = best->BlendInTime >= 0.0f ? best->BlendInEase : DefaultBlendEase;
        } else {
            _blending = false;
            _from = nullptr;
        }
        _active = best;
        _cut = false;
        switched = true;
    } else if (_cut) {
        _blending = false;
        _from = nullptr;
        _cut = false;
    }

    // With no camera left, the node and _pose stay as they were, and the next camera can blend
    // from there.
    if (_active) {
        CameraPose target = _active->Pose();
        if (_blending) {
            if (!switched)
                _blendElapsed += deltaTime;
            // Fixed steps summed in floats fall a hair short of the time they add up to.
            constexpr float kEndSlack = 1e-4f;
            // A 2-second blend counts as finished from about 1.9999 seconds, and t becomes exactly
            // 1.
            float t = _blendElapsed >= _blendTime - kEndSlack ? 1.0f : _blendElapsed / _blendTime;
            _pose = CameraPose::Blend(_fromPose, target, EvaluateEase(_blendEase, t));
            if (t >= 1.0f) {
                _blending = false;
                _from = nullptr;
            }
        } else {
            _pose = target;
        }
        _hasPose = true;
        Apply();
    }
    if (OnCameraUpdated.HasSubscribers())
        OnCameraUpdated.Invoke();
}

void CameraBrain::Apply() {
    Node& node = GetNode();
    node.SetPositionAndRotation(_pose.position, _pose.rotation);
    if (auto* camera = node.GetComponent<Camera>())
        camera->fieldOfView = _pose.fieldOfView;
}

void CameraBrain::Reflect(FieldVisitor& v) {
    v("DefaultBlendTime", DefaultBlendTime);
    v("DefaultBlendEase", DefaultBlendEase);
    v("IgnoreTimeScale", IgnoreTimeScale);
}

}  // namespace platform
