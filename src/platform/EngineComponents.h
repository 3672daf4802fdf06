#pragma once
namespace platform {

class ComponentRegistry;

// Registers every component type of the engine (rendering, UI, animation, particles,
// cameras, physics), so that data files can name them.
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace platform
