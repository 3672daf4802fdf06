#pragma once
#include "snake/control/ISnakeInputHandler.h"

namespace platform {
class Node;
}

namespace game {

class MovementConfig;
class PathSteeringHandler;
class SnakeMovement;

// An enemy's steering: its authored path stands in for the finger. Enemies start inactive; the
// enemies service switches them on once the player is near. Without a path the enemy stays put.
class EnemyInputHandler final : public ISnakeInputHandler {
public:
    EnemyInputHandler(SnakeMovement& movement, platform::Node& snake,
                      PathSteeringHandler* steeringHandler, const MovementConfig& movementConfig)
        : _movement(movement),
          _steeringHandler(steeringHandler),
          _movementConfig(movementConfig),
          _playerTransform(snake) {}

    bool HandleInput(glm::vec3& movement) override;
    void SetActive(bool isActive) override { _isActive = isActive; }
    bool IsActive() const { return _isActive; }

private:
    SnakeMovement& _movement;
    PathSteeringHandler* _steeringHandler;
    const MovementConfig& _movementConfig;
    // The enemy's own root (the name is the one the player's handler family uses).
    platform::Node& _playerTransform;
    bool _isActive = false;
};

}  // namespace game
