/*
 * Adds the two animation component types to the registry; RegisterEngineComponents calls it as one
 * of its groups.
 */
#include "platform/anim/AnimationComponents.h"

#include "platform/anim/Animator.h"
#include "platform/anim/ParentConstraint.h"
#include "platform/assets/ComponentRegistry.h"

namespace platform {

void RegisterAnimationComponents(ComponentRegistry& registry) {
    registry.Register<Animator>();
    registry.Register<ParentConstraint>();
}

}  // namespace platform
