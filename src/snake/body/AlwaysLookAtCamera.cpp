/*
 * Turns its node every frame to the forward axis of the main camera, which is looked up once in
 * Start.
 */
#include "snake/body/AlwaysLookAtCamera.h"

#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "snake/body/LookRotation.h"

namespace game {

void AlwaysLookAtCamera::Start() {
    if (platform::Scene* scene = GetScene())
        _camera = scene->Module<platform::RenderWorld>().MainCamera();
}

void AlwaysLookAtCamera::Update() {
    // Without a scene or a main camera at start, the node keeps the rotation it had.
    if (!_camera)
        return;
    platform::Node& node = GetNode();
    const platform::Node& camera = _camera->GetNode();
    node.SetRotation(
        LookRotation(camera.Forward(), glm::vec3(0.0f, 1.0f, 0.0f), camera.Rotation()));
}

}  // namespace game
