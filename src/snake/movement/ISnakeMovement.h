#pragma once
// A movement strategy: what moves the snake root this frame. Every snake has the steering
// strategy; a temporary one (push, suction, scripted path, pipe spiral) may override it for a
// while (see SnakeMovement).
#include <glm/glm.hpp>

#include "platform/core/Errors.h"
#include "platform/core/Event.h"
#include "snake/movement/MovementConfig.h"
#include "snake/movement/SnakeMovementPriorityType.h"

namespace game {

class ISnakeMovement {
public:
    virtual ~ISnakeMovement() = default;

    // Raised by the strategy when it has finished (not every strategy raises it). A handler
    // may remove the strategy from its SnakeMovement while it runs.
    platform::Event<> OnComplete;

    // The snake root's position, written by SnakeMovement before each query.
    glm::vec3 Position{0.0f};

    // The shared tuning; SnakeMovement sets it when the strategy becomes active. The record
    // is not copied: it must outlive the strategy (the loaded configuration does, and so does
    // an enemy's private copy, which lives as long as the enemy).
    const MovementConfig& Config() const {
        if (!_config)
            throw platform::NullReferenceError("The movement has no MovementConfig");
        return *_config;
    }
    void SetConfig(const MovementConfig& config) { _config = &config; }

    virtual SnakeMovementPriorityType Priority() const = 0;
    // The movement of the snake root for this frame.
    virtual glm::vec3 GetMovementVector(float timeStep, const glm::vec3& input) = 0;
    // Called when a more important strategy replaces this one.
    virtual void Dispose() = 0;

protected:
    ISnakeMovement() = default;
    ISnakeMovement(const ISnakeMovement&) = delete;
    ISnakeMovement& operator=(const ISnakeMovement&) = delete;

private:
    const MovementConfig* _config = nullptr;
};

}  // namespace game
