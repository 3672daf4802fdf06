/*
 * Turns the distance to the camera into one alpha and writes it to all listed materials. Awake
 * stores the configuration, the camera and the materials' queues, then writes the starting alpha;
 * after that Update calls ApplyAlpha only when the alpha has moved far enough. _ownQueues is a
 * flat list without renderer indices, so Awake and ApplyAlpha have to walk renderers and slots in
 * the same order.
 */
#include "level/TransparencyNearTheCameraController.h"

#include <algorithm>
#include <cmath>

#include "framework/ResourcesService.h"
#include "framework/ServicesHub.h"
#include "platform/core/MathHelper.h"
#include "platform/core/Node.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace game {

TransparencyNearTheCameraController::TransparencyNearTheCameraController(
    const TransparencyNearTheCameraController& other)
    : ComponentT(other), _rendererToTransparent(other._rendererToTransparent) {}

void TransparencyNearTheCameraController::Reflect(platform::FieldVisitor& v) {
    v("_rendererToTransparent", _rendererToTransparent);
}

void TransparencyNearTheCameraController::Awake() {
    // Outside the game (the prefab viewer) the configuration's defaults apply.
    if (ServicesHub::Container)
        _camerasConfig =
            ServicesHub::Container->Resolve<ResourcesService>().GameConfig().CamerasConfig();
    _mainCamera = platform::Camera::Main();
    _ownQueues.clear();
    // Null renderers take no entry: renderers with 2 materials, null and 1 material fill indices
    // 0, 1 and 2. This has to come before ApplyAlpha, which overwrites the queues.
    for (platform::MeshRenderer* renderer : _rendererToTransparent) {
        if (!renderer)
            continue;
        for (std::size_t slot = 0; slot < renderer->MaterialCount(); ++slot)
            _ownQueues.push_back(renderer->GetMaterial(slot)->Queue());
    }
    ApplyAlpha();
}

void TransparencyNearTheCameraController::Update() {
    if (!_mainCamera)
        return;
    const float d = GetNode().Position().z - _mainCamera->GetNode().Position().z;
    const float maxDistance = _camerasConfig.MaxAlphaDistance();
    if (d < -maxDistance)
        return;
    // With distances 2 to 10 and an opacity of 0.2, d = 6 is halfway and gives 0.6.
    const float alpha =
        platform::MathHelper::Remap(_camerasConfig.MinAlphaDistance(), maxDistance,
                                    _camerasConfig.ObstaclesOpacityNearTheCamera(), 1.0f, d);
    // Compared with the alpha last written, not last computed, so a slow drift adds up until it
    // passes the tolerance: after 1.0, 0.995 is skipped and 0.985 is written.
    if (std::abs(alpha - _currentAlpha) <= ALPHA_TOLERANCE)
        return;
    _currentAlpha = alpha;
    ApplyAlpha();
}

void TransparencyNearTheCameraController::ApplyAlpha() {
    std::size_t i = 0;
    for (platform::MeshRenderer* renderer : _rendererToTransparent) {
        if (!renderer)
            continue;
        for (std::size_t slot = 0; slot < renderer->MaterialCount() && i < _ownQueues.size();
             ++slot, ++i) {
            platform::Material& material = *renderer->GetMaterial(slot);
            glm::vec4 color = material.Color();
            color.a = _currentAlpha;
            material.SetColor(color);
            const int own = _ownQueues[i];
            // The maximum keeps a queue that already lies above Transparent.
            material.renderQueue =
                _currentAlpha < 1.0f ? std::max(own, platform::RenderQueue::Transparent) : own;
        }
    }
}

}  // namespace game
