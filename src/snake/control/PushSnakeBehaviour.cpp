#include "snake/control/PushSnakeBehaviour.h"

#include <memory>

#include "snake/body/SnakeConfig.h"
#include "snake/control/SnakePlayerController.h"
#include "snake/movement/BackwardPushSnakeMovement.h"
#include "snake/movement/MovementConfig.h"
#include "snake/movement/PushSnakeMovement.h"
#include "snake/movement/SnakeMovement.h"

namespace game {

void PushSnakeBehaviour::Initialize(SnakeControllerBase& controller) {
    _playerController = dynamic_cast<SnakePlayerController*>(&controller);
}

glm::vec3 PushSnakeBehaviour::GetPushDirection(const glm::vec3& targetDirection, float sideStrength,
                                               float backwardStrength, float& strength) {
    strength = sideStrength;
    const glm::vec3 left(-1.0f, 0.0f, 0.0f);
    const glm::vec3 right(1.0f, 0.0f, 0.0f);
    const float towardLeft = glm::dot(left, targetDirection);
    if (towardLeft > 0.0f && towardLeft <= 1.0f)
        return left;
    const float towardRight = glm::dot(right, targetDirection);
    if (towardRight > 0.0f && towardRight <= 1.0f)
        return right;
    strength = backwardStrength;
    return glm::vec3(0.0f, 0.0f, -1.0f);
}

void PushSnakeBehaviour::Behave() {
    if (!_playerController)
        return;
    const MovementConfig& config = _playerController->MoveConfig();
    const glm::vec3 direction = GetPushDirection(_targetDirection, config.SidePushStrength(),
                                                 config.BackwardPushStrength(), _strength);
    const float bodyRadius = _playerController->Config().Diameter() * 0.5f;
    // A backward push runs its whole course: replaced on every frame of the contact (by
    // another push back, or one into the road's edge), it would hold the snake against a
    // bigger snake's tail for good, never far enough back to steer around it.
    if (dynamic_cast<BackwardPushSnakeMovement*>(_playerController->Movement().MovementModifier()))
        return;
    std::shared_ptr<ISnakeMovement> movement =
        _playerController->TakePush(direction.z < 0.0f, bodyRadius, direction, _strength);
    SnakePlayerController* player = _playerController;
    movement->OnComplete.Subscribe([player] { player->Movement().RemoveMovementModifier(); });
    player->SetMovementModifier(std::move(movement));
}

}  // namespace game
