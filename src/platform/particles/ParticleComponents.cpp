/*
 * Adds ParticleSystem to the caller's component registry; another particle component would need
 * its own Register call.
 */
#include "platform/particles/ParticleComponents.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/particles/ParticleSystem.h"

namespace platform {

void RegisterParticleComponents(ComponentRegistry& registry) {
    registry.Register<ParticleSystem>();
}

}  // namespace platform
