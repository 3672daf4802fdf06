#pragma once
// Registers the panels and widgets prefabs may name.
namespace platform {
class ComponentRegistry;
}

namespace game {

void RegisterUIGameComponents(platform::ComponentRegistry& registry);

}  // namespace game
