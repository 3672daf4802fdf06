/*
 * Hands the two camera-rig component types to the given registry and keeps no state of its own.
 */
#include "platform/camera/CameraComponents.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"

namespace platform {

void RegisterCameraComponents(ComponentRegistry& registry) {
    registry.Register<VirtualCamera>();
    registry.Register<CameraBrain>();
}

}  // namespace platform
