#pragma once
#include "snake/control/ISnakeInputHandler.h"

namespace game {

class InputService;
class SnakeMovement;

// The player's steering: the finger's smoothed input turned into this frame's movement.
class PlayerInputHandler final : public ISnakeInputHandler {
public:
    PlayerInputHandler(SnakeMovement& movement, InputService& inputService)
        : _movement(movement), _inputService(inputService) {}

    bool HandleInput(glm::vec3& movement) override;
    void SetActive(bool isActive) override { _isActive = isActive; }
    bool IsActive() const { return _isActive; }

private:
    SnakeMovement& _movement;
    InputService& _inputService;
    bool _isActive = true;
};

}  // namespace game
