/*
 * Hands each render component type to the given registry; a further render component that prefabs
 * should be able to name needs its own Register line here.
 */
#include "platform/render/RenderComponents.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettingsComponent.h"

namespace platform {

void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<MeshFilter>();
    registry.Register<MeshRenderer>();
    registry.Register<Camera>();
    registry.Register<Light>();
    registry.Register<RenderSettingsComponent>();
}

}  // namespace platform
