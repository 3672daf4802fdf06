#include "snake/control/SnakePlayerController.h"

#include "economy/TinyPlayerData.h"
#include "framework/InputService.h"
#include "framework/ServicesHub.h"
#include "framework/SoundService.h"
#include "framework/VfxEffectsService.h"
#include "level/Vfx.h"
#include "platform/core/Layers.h"
#include "platform/core/Node.h"
#include "platform/physics/Collider.h"
#include "snake/body/SnakeHead.h"
#include "snake/body/SnakeLevel.h"
#include "snake/body/SnakeView.h"
#include "snake/control/PlayerInputHandler.h"
#include "snake/movement/SnakeMovement.h"

namespace game {

SnakePlayerController::SnakePlayerController(const SnakeConfig& snakeConfig,
                                             const MovementConfig& movementConfig,
                                             platform::Node& snake)
    : SnakeControllerBase(movementConfig, snakeConfig, snake),
      _inputService(ServicesHub::Container->Resolve<InputService>()) {
    _inputHandler = std::make_unique<PlayerInputHandler>(Movement(), _inputService);
    _soundService = ServicesHub::Container->TryResolve<SoundService>();
}

void SnakePlayerController::Init() {
    SnakeControllerBase::Init();
    // Nothing changes (and no second level event is raised) without a bought length.
    Level().ChangeSnakeLevel(false, TinyPlayerData::LengthLevel(), false);
}

void SnakePlayerController::SetMovementModifier(std::shared_ptr<ISnakeMovement> movement) {
    Movement().SetMovementModifier(std::move(movement));
}

void SnakePlayerController::PlayUpgradeEffect() {
    if (platform::Node* root = View().Head().UpwardEffectRoot())
        ServicesHub::Container->Resolve<VfxEffectsService>()
            .SpawnEffectToPosition("gate_pass", root->Position(), true)
            .Play();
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
        case platform::LayerType::InteractiveItems:
            HandleTrigger(other);
            break;
        case platform::LayerType::Obstacles:
            HandleDamagers(other);
            break;
        case platform::LayerType::Food:
            HandleEat(other);
            break;
        default:
            // The snake's own parts, the road, holes and other volumes never affect it here.
            break;
    }
}

}  // namespace game
