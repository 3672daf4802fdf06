#pragma once
// What the level, its props and the player service need from the player's snake. The root
// component of the player snake template implements it; a level volume recognises the player
// by this interface on the node that touched it (an enemy snake on the same layer has none).
#include "platform/core/Event.h"

namespace platform {
class Node;
}

namespace game {

class ISnakePlayer {
public:
    virtual ~ISnakePlayer() = default;

    // The snake died (its level reached 0); raised once.
    platform::Event<> OnPlayerDied;
    // The snake's size level changed, with the new level.
    platform::Event<int> OnLevelChanged;

    // Called once by the player service right after spawning, after it has subscribed to the
    // two events, so the starting level already reaches its subscribers.
    virtual void Init() = 0;
    // Shows or hides the size-level plate over the snake (hidden when it drowns).
    virtual void SetLevelPlaneActive(bool isActive) = 0;
    // The head node, where pickups attach their effects; null once the snake has no head.
    virtual platform::Node* Head() const = 0;
    // Puts a hat (an instance of `hatTemplate`) on the head.
    virtual void MountToHead(const platform::Node& hatTemplate) = 0;
    // Puts on a hat copied earlier and kept switched off in the scene (switched on unless
    // `active` is false, as its template was authored); see SnakeHatMount::MountMade.
    virtual void MountMadeToHead(platform::Node& hat, bool active) = 0;

protected:
    ISnakePlayer() = default;
    // A copy (a component cloned from its template) starts with no subscribers.
    ISnakePlayer(const ISnakePlayer&) = default;
    ISnakePlayer& operator=(const ISnakePlayer&) = default;
};

}  // namespace game
