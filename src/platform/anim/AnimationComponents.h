#pragma once
// Registers the animation components prefabs may name: Animator, ParentConstraint.
namespace platform {

class ComponentRegistry;

void RegisterAnimationComponents(ComponentRegistry& registry);

}  // namespace platform
