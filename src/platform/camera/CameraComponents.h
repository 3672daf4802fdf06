#pragma once
// Registers the camera-rig components prefabs may name: VirtualCamera, CameraBrain.
namespace platform {

class ComponentRegistry;

void RegisterCameraComponents(ComponentRegistry& registry);

}  // namespace platform
