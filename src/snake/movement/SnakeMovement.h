#pragma once
// A snake's movement: the always-present steering strategy and at most one temporary
// strategy (the movement modifier) that overrides it. A proposed modifier takes over only
// from one that is not more important than itself; the steering never competes. Whoever
// installs a modifier removes it again, usually from its OnComplete.
//
// Modifiers are shared: the installer may keep its own reference (to unsubscribe, say), and
// one that removes itself from inside its own GetMovementVector stays alive until that call
// returns.
#include <memory>

#include "platform/core/Event.h"
#include "platform/core/Layers.h"
#include "snake/movement/BaseSnakeMovement.h"

namespace platform {
class Node;
}

namespace game {

class SnakeMovement {
public:
    // `bodyRadius` is half the configured body diameter; it does not follow the snake's width.
    SnakeMovement(platform::Node& snake, const MovementConfig& config, float bodyRadius);
    SnakeMovement(const SnakeMovement&) = delete;
    SnakeMovement& operator=(const SnakeMovement&) = delete;

    // Raised with the strategy now in charge: the modifier when one is set, the steering when
    // it is removed.
    platform::Event<ISnakeMovement*> OnSnakeMovementChanged;

    // This frame's movement of the snake root, from the modifier if one is active, else from
    // the steering. Called once per frame by the snake's input handler.
    glm::vec3 GetMovementVector(float timeStep, const glm::vec3& input);
    // Ignored (not disposed, no event) when less important than the active modifier;
    // otherwise the active one is disposed and `snakeMovement` takes over.
    void SetMovementModifier(std::shared_ptr<ISnakeMovement> snakeMovement);
    // Back to the steering; the dropped modifier is not disposed.
    void RemoveMovementModifier();

    // Shared with the steering and every modifier; the record must outlive this object.
    const MovementConfig& Config() const { return *_config; }
    void SetConfig(const MovementConfig& config);

    BaseSnakeMovement& BaseMovement() { return _baseMovement; }
    const BaseSnakeMovement& BaseMovement() const { return _baseMovement; }
    // The active modifier, or null.
    ISnakeMovement* MovementModifier() const { return _movementModifier.get(); }
    platform::LayerMask CastMask() const { return _castMask; }

private:
    platform::LayerMask _castMask;
    platform::Node& _transform;
    BaseSnakeMovement _baseMovement;
    std::shared_ptr<ISnakeMovement> _movementModifier;
    const MovementConfig* _config;
};

}  // namespace game
