#pragma once
// Fades an obstacle as the main camera comes close along the track, so it never hides the
// snake: with d = own z - camera z, the alpha is d remapped (clamped) from [MinAlphaDistance,
// MaxAlphaDistance] to [ObstaclesOpacityNearTheCamera, 1] (CamerasConfig). Far behind the
// camera (d below -MaxAlphaDistance) the last alpha stays; changes of ALPHA_TOLERANCE or less
// are not written. The alpha goes into "_Color" of every material of the listed renderers
// (each renderer's own copies, made when the component wakes). An opaque material is drawn
// blended while faded and goes back to its own queue at full opacity.
#include <vector>

#include "framework/configs/CamerasConfig.h"
#include "platform/core/Component.h"

namespace platform {
class Camera;
class MeshRenderer;
}  // namespace platform

namespace game {

class TransparencyNearTheCameraController
    : public platform::ComponentT<TransparencyNearTheCameraController> {
public:
    static constexpr const char* kTypeName = "TransparencyNearTheCameraController";
    static constexpr float ALPHA_TOLERANCE = 0.01f;

    TransparencyNearTheCameraController() = default;
    // A copy has the authored field only; it takes its own materials when it wakes.
    TransparencyNearTheCameraController(const TransparencyNearTheCameraController& other);

    std::vector<platform::MeshRenderer*> _rendererToTransparent;

    float CurrentAlpha() const { return _currentAlpha; }

    void Awake() override;
    void Update() override;
    void Reflect(platform::FieldVisitor& v) override;

private:
    void ApplyAlpha();

    CamerasConfig _camerasConfig;
    platform::Camera* _mainCamera = nullptr;
    float _currentAlpha = 1.0f;
    // Each faded material's own render queue, in renderer and slot order (filled at Awake).
    std::vector<int> _ownQueues;
};

}  // namespace game
