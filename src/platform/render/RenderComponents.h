#pragma once
// Registers the render components prefabs may name: MeshFilter, MeshRenderer, Camera, Light,
// RenderSettings.
namespace platform {

class ComponentRegistry;

void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace platform
