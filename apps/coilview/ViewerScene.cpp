/*
 * Loads one prefab into a scene of its own, makes sure it has a light and a camera, and lets a
 * drag swing that camera around a target. The constructor instantiates the prefab first and only
 * then looks for what is missing. PlaceCamera picks position and target, then reduces them to yaw,
 * pitch and distance; ApplyOrbit turns those three back into a position after each drag.
 */
#include "ViewerScene.h"

#include <algorithm>
#include <cmath>

#include "app/GameComponents.h"
#include "platform/EngineComponents.h"
#include "platform/core/Log.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"

namespace coilview {

using namespace platform;

ViewerScene::ViewerScene(const ViewerOptions& options)
    : _assets(std::make_unique<Assets>(options.assetRoot)),
      _materials(std::make_unique<MaterialLibrary>(*_assets)),
      _scene("coilview") {
    // Levels and scenes name game components too; the viewer knows every type.
    RegisterEngineComponents(_assets->Components());
    game::RegisterGameComponents(_assets->Components());
    // The current library and scene are set before the prefab loads, so code reached from there
    // that asks for them gets this viewer's.
    MaterialLibrary::SetCurrent(_materials.get());
    Scene::SetCurrent(&_scene);
    _scene.Module<RenderWorld>().SetScreenSize(options.width, options.height);
    _scene.Instantiate(_assets->LoadPrefab(options.prefab));

    RenderWorld& world = _scene.Module<RenderWorld>();
    if (!world.MainLight()) {
        Node* sun = _scene.CreateNode("ViewerLight");
        sun->SetEulerAngles({50, -30, 0});
        sun->AddComponent<Light>();
    }
    _camera = world.MainCamera();
    if (!_camera) {
        // PlaceCamera recognises the added camera by this name.
        _camera = _scene.CreateNode("ViewerCamera")->AddComponent<Camera>();
        _camera->farClipPlane = 500.0f;
    }
    PlaceCamera(options);
}

ViewerScene::~ViewerScene() {
    Input::OnPointer().Unsubscribe(&_pointerToken);
    MaterialLibrary::SetCurrent(nullptr);
    // Cleared only while it is still this scene, so a scene made current since then stays.
    if (Scene::Current() == &_scene)
        Scene::SetCurrent(nullptr);
}

void ViewerScene::PlaceCamera(const ViewerOptions& options) {
    Node& cam = _camera->GetNode();
    bool authored = cam.Name() != "ViewerCamera";
    if (options.camera) {
        cam.SetPosition(options.camera->position);
        _target = options.camera->target;
    } else if (authored) {
        // Orbit around the point the authored camera looks at, as far as the scene's centre.
        _target = cam.Position() + cam.Forward() * 10.0f;
    } else {
        // Frame everything that draws.
        Bounds all;
        // The first renderer's bounds replace the default ones, which would otherwise pull the
        // origin into the frame.
        bool any = false;
        for (MeshRenderer* r : _scene.Module<RenderWorld>().Renderers()) {
            Bounds b = r->WorldBounds();
            all.min = any ? glm::min(all.min, b.min) : b.min;
            all.max = any ? glm::max(all.max, b.max) : b.max;
            any = true;
        }
        _target = any ? all.Center() : glm::vec3(0.0f);
        // Half the box's diagonal, so the sphere around it counts; the floor of 0.5 keeps the
        // camera off tiny prefabs.
        float radius = any ? std::max(glm::length(all.Size()) * 0.5f, 0.5f) : 5.0f;
        // The distance at which that sphere just touches a cone as wide as the field of view:
        // radius 2.5 at 60 degrees gives 2.5 / 0.5 = 5.
        float fit = radius / std::sin(glm::radians(_camera->fieldOfView * 0.5f));
        cam.SetPosition(_target + glm::normalize(glm::vec3(0.0f, 0.45f, -1.0f)) * fit);
    }
    // A camera sitting on its target has no direction to look in.
    if (glm::length(_target - cam.Position()) > 1e-4f)
        cam.LookAt(_target);
    glm::vec3 offset = cam.Position() - _target;
    // The floor also keeps the division below from being by zero. An offset of (0, 3, -4) gives
    // distance 5, pitch about 36.9 and yaw 0, from which ApplyOrbit gets the same offset back.
    _distance = std::max(glm::length(offset), 0.1f);
    _pitch = glm::degrees(std::asin(std::clamp(offset.y / _distance, -1.0f, 1.0f)));
    _yaw = glm::degrees(std::atan2(-offset.x, -offset.z));
}

void ViewerScene::EnableOrbit() {
    _pointerToken = Input::OnPointer().Subscribe([this](const PointerEvent& e) {
        if (e.fingerId != 0)
            return;
        if (e.phase == PointerPhase::Move) {
            glm::vec2 d = e.position - _lastPointer;
            _yaw += d.x * 0.3f;
            // 100 pixels turn the camera 30 degrees. Stopping at 85 keeps it from looking straight
            // up or down, where its heading would be undefined.
            _pitch = std::clamp(_pitch + d.y * 0.3f, -85.0f, 85.0f);
            ApplyOrbit();
        }
        // Stored on every phase, not just Move, so a new drag measures from its press and not from
        // where the last one ended.
        _lastPointer = e.position;
    });
}

void ViewerScene::ApplyOrbit() {
    float yaw = glm::radians(_yaw), pitch = glm::radians(_pitch);
    // The unit vector from the target to the camera.
    glm::vec3 back(-std::sin(yaw) * std::cos(pitch), std::sin(pitch),
                   -std::cos(yaw) * std::cos(pitch));
    Node& cam = _camera->GetNode();
    cam.SetPosition(_target + back * _distance);
    cam.LookAt(_target);
}

}  // namespace coilview
