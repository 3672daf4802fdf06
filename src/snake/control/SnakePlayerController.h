#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "snake/control/SnakeControllerBase.h"

namespace game {

class BackwardPushSnakeMovement;
class InputService;
class PushSnakeMovement;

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
    // A side push (or, with `backward`, a push back) with these arguments, from the
    // controller's own strategies: one that no movement holds any more is started over, so a
    // push in play makes nothing.
    std::shared_ptr<ISnakeMovement> TakePush(bool backward, float bodyRadius,
                                             const glm::vec3& direction, float strength);
    // The flash over the head after a length upgrade bought in the menu.
    void PlayUpgradeEffect();

protected:
    void SnakeDied() override;
    void OnCollisionEnterTriggerHandler(platform::Collider& other) override;

private:
    InputService& _inputService;
    // A push replaces the one running on every frame of a contact: two of each at once.
    static constexpr std::size_t PUSHES_MADE_UP_FRONT = 2;
    std::vector<std::shared_ptr<PushSnakeMovement>> _pushes;
    std::vector<std::shared_ptr<BackwardPushSnakeMovement>> _backwardPushes;
};

}  // namespace game
