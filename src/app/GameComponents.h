#pragma once
namespace platform {
class ComponentRegistry;
}

namespace game {

// Registers every component type that game data (scenes, prefabs, levels) may name, the
// engine's own included.
void RegisterGameComponents(platform::ComponentRegistry& registry);

}  // namespace game
