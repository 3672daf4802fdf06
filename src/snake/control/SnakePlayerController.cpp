#include "snake/control/SnakePlayerController.h"

#include "framework/InputService.h"
#include "framework/ServicesHub.h"
#include "platform/core/Layers.h"
#include "platform/core/Node.h"
#include "platform/physics/Collider.h"
#include "snake/body/SnakeHead.h"
#include "snake/body/SnakeView.h"
#include "snake/control/PlayerInputHandler.h"

namespace game {

SnakePlayerController::SnakePlayerController(const SnakeConfig& snakeConfig,
                                             const MovementConfig& movementConfig,
                                             platform::Node& snake)
    : SnakeControllerBase(movementConfig, snakeConfig, snake),
      _inputService(ServicesHub::Container->Resolve<InputService>()) {
    _inputHandler = std::make_unique<PlayerInputHandler>(Movement(), _inputService);
}

void SnakePlayerController::Init() {
    SnakeControllerBase::Init();
}

void SnakePlayerController::Dispose() {
    UnsubscribeFromEvents();
    View().Dispose();
}

void SnakePlayerController::SnakeDied() {
    // Subscribers see the fail pose before the snake stops.
    View().Head().StartFail();
    SnakeControllerBase::SnakeDied();
}

void SnakePlayerController::OnCollisionEnterTriggerHandler(platform::Collider& other) {
    platform::Node* node = other.node();
    if (!node)
        return;
    switch (static_cast<platform::LayerType>(node->Layer())) {
        case platform::LayerType::Food:
            HandleEat(other);
            break;
        default:
            // Gates and damaging obstacles are handled once those props exist; other layers
            // (the snake's own parts, ground, holes) never affect the snake here.
            break;
    }
}

}  // namespace game
