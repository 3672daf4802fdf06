#include "platform/EngineComponents.h"

#include "platform/anim/AnimationComponents.h"
#include "platform/camera/CameraComponents.h"
#include "platform/particles/ParticleComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/UIComponents.h"

namespace platform {

void RegisterEngineComponents(ComponentRegistry& registry) {
    RegisterRenderComponents(registry);
    RegisterUIComponents(registry);
    RegisterAnimationComponents(registry);
    RegisterParticleComponents(registry);
    RegisterCameraComponents(registry);
}

}  // namespace platform
