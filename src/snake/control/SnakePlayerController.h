#pragma once
#include "snake/control/SnakeControllerBase.h"

namespace game {

class InputService;

// The player's run controller: touch steering, and trigger contacts dispatched by the layer of
// the touched volume.
class SnakePlayerController final : public SnakeControllerBase {
public:
    SnakePlayerController(const SnakeConfig& snakeConfig, const MovementConfig& movementConfig,
                          platform::Node& snake);

    // The base start-up, then the length bought with coins on top of the default level.
    void Init() override;
    // Drops every subscription and the mesh; the invincibility routine is left to the runner.
    void Dispose() override;

    // A push or another temporary movement; the movement's priority rule decides.
    void SetMovementModifier(std::shared_ptr<ISnakeMovement> movement);
    // The flash over the head after a length upgrade bought in the menu.
    void PlayUpgradeEffect();

protected:
    void SnakeDied() override;
    void OnCollisionEnterTriggerHandler(platform::Collider& other) override;

private:
    InputService& _inputService;
};

}  // namespace game
