/*
 * Switches off contact reporting for chosen layer pairs in the given world. It never switches a
 * pair on, so a pair not named here, such as Snake with Food, keeps the setting the world already
 * had.
 */
#include "level/GamePhysics.h"

#include "platform/core/Layers.h"
#include "platform/physics/PhysicsWorld.h"

namespace game {

void ConfigureGamePhysics(platform::PhysicsWorld& world) {
    using platform::LayerType;
    auto id = [](LayerType t) { return static_cast<int>(t); };
    // The loop covers every layer index, so these two layers also ignore themselves and each
    // other.
    for (int layer = 0; layer < platform::Layers::Count; ++layer) {
        world.SetLayerCollision(id(LayerType::Ground), layer, false);
        world.SetLayerCollision(id(LayerType::Holes), layer, false);
    }
    world.SetLayerCollision(id(LayerType::SnakePart), id(LayerType::Food), false);
    world.SetLayerCollision(id(LayerType::SnakePart), id(LayerType::SnakePart), false);
    world.SetLayerCollision(id(LayerType::SnakePart), id(LayerType::Snake), false);
    world.SetLayerCollision(id(LayerType::Food), id(LayerType::Food), false);
}

}  // namespace game
