#pragma once
// Tells the player's snake among the things that touch a level volume.
namespace platform {
class Collider;
}

namespace game {

class ISnakePlayer;

// The player snake whose root touched a volume: the touching collider's node is on the layer
// "Snake" and carries the player's root component. Null for anything else (enemy snakes, body
// parts, props).
ISnakePlayer* PlayerSnakeOf(const platform::Collider& other);

}  // namespace game
