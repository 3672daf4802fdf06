#pragma once
// Shoves the player's snake away from an obstacle it ran into: sideways (left or right, with
// the side strength) when the obstacle is beside the head, straight back (with the backward
// strength) otherwise. The push is a movement modifier; the movement's priority rule decides
// whether it replaces a push already running. Only the player's controller is pushed.
#include <glm/glm.hpp>

#include "snake/control/ISnakeBehaviour.h"

namespace game {

class SnakePlayerController;

class PushSnakeBehaviour final : public ISnakeBehaviour {
public:
    // targetDirection: from the obstacle toward the head.
    PushSnakeBehaviour(const glm::vec3& playerDirection, const glm::vec3& targetDirection)
        : _playerDirection(playerDirection), _targetDirection(targetDirection) {}

    void Initialize(SnakeControllerBase& controller) override;
    void Behave() override;

    // The push direction for a report, and the strength it comes with.
    static glm::vec3 GetPushDirection(const glm::vec3& targetDirection, float sideStrength,
                                      float backwardStrength, float& strength);

private:
    SnakePlayerController* _playerController = nullptr;
    [[maybe_unused]] glm::vec3 _playerDirection;
    glm::vec3 _targetDirection;
    float _strength = 0.0f;
};

}  // namespace game
