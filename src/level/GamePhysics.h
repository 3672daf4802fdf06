#pragma once
// Which layers report trigger contacts in the game. The road (Ground) and the hole floors
// (Holes) are only ever queried by rays and boxes, never touched as volumes, so they take part
// in no contacts: food resting on the road would otherwise report a contact every frame. The
// snake's collision parts (SnakePart) meet obstacles and gates, but only the head eats and a
// body never touches itself.
namespace platform {
class PhysicsWorld;
}

namespace game {

void ConfigureGamePhysics(platform::PhysicsWorld& world);

}  // namespace game
