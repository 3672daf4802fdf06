#pragma once
// Registers the finish section's components with the prefab reader.
namespace platform {
class ComponentRegistry;
}

namespace game {

void RegisterFinishComponents(platform::ComponentRegistry& registry);

}  // namespace game
