/*
 * Fills the registry with the engine's component types. Five groups come from their modules' own
 * register functions, while the three colliders are registered here directly, so a new type
 * belongs in its group's function or, for a collider, in this list.
 */
#include "platform/EngineComponents.h"

#include "platform/anim/AnimationComponents.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/camera/CameraComponents.h"
#include "platform/particles/ParticleComponents.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/UIComponents.h"

namespace platform {

void RegisterEngineComponents(ComponentRegistry& registry) {
    RegisterRenderComponents(registry);
    RegisterUIComponents(registry);
    RegisterAnimationComponents(registry);
    RegisterParticleComponents(registry);
    RegisterCameraComponents(registry);
    registry.Register<BoxCollider>();
    registry.Register<SphereCollider>();
    registry.Register<CapsuleCollider>();
}

}  // namespace platform
