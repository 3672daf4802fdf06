#pragma once
// The scene coilview shows: the prefab instantiated into a fresh scene, with a camera and a
// light added when the prefab brings none, and an orbit around a target point.
#include <memory>
#include <string>

#include "ViewerOptions.h"
#include "platform/assets/Assets.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/MaterialLibrary.h"

namespace coilview {

class ViewerScene {
public:
    explicit ViewerScene(const ViewerOptions& options);
    ~ViewerScene();

    platform::Scene& GetScene() { return _scene; }
    platform::Assets& GetAssets() { return *_assets; }
    platform::Camera& MainCamera() { return *_camera; }

    // Dragging a pointer orbits the camera around the target.
    void EnableOrbit();

private:
    void PlaceCamera(const ViewerOptions& options);
    void ApplyOrbit();

    std::unique_ptr<platform::Assets> _assets;
    std::unique_ptr<platform::MaterialLibrary> _materials;
    platform::Scene _scene;
    platform::Camera* _camera = nullptr;
    glm::vec3 _target{0.0f};
    float _distance = 10.0f;
    float _yaw = 0.0f;     // degrees about y
    float _pitch = 20.0f;  // degrees down
    glm::vec2 _lastPointer{0.0f};
    platform::EventToken _pointerToken = 0;
};

}  // namespace coilview
