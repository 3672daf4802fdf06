#pragma once
// Registers the particle components prefabs may name: ParticleSystem.
namespace platform {

class ComponentRegistry;

void RegisterParticleComponents(ComponentRegistry& registry);

}  // namespace platform
