/*
 * Runs the player's snake during a level: touch input steers it, trigger contacts are sorted by
 * layer into items, obstacles and food, and pushes come from a small pool of reusable movements.
 * The pool is filled in the constructor, TakePush hands out a movement that is free, and the
 * caller passes it on through SetMovementModifier. A movement returns to the pool simply by being
 * let go; there is no call to give it back.
 */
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
#include "snake/body/SnakeConfig.h"
#include "snake/body/SnakeHead.h"
#include "snake/body/SnakeLevel.h"
#include "snake/body/SnakeView.h"
#include "snake/control/PlayerInputHandler.h"
#include "snake/movement/BackwardPushSnakeMovement.h"
#include "snake/movement/PushSnakeMovement.h"
#include "snake/movement/SnakeMovement.h"

namespace game {

SnakePlayerController::SnakePlayerController(const SnakeConfig& snakeConfig,
                                             const MovementConfig& movementConfig,
                                             platform::Node& snake)
    : SnakeControllerBase(movementConfig, snakeConfig, snake),
      _inputService(ServicesHub::Container->Resolve<InputService>()) {
    _inputHandler = std::make_unique<PlayerInputHandler>(Movement(), _inputService);
    // Sound is optional and may stay null here, whereas the input service is resolved as a
    // required one.
    _soundService = ServicesHub::Container->TryResolve<SoundService>();
    const float bodyRadius = snakeConfig.Diameter() * 0.5f;
    const glm::vec3 none(0.0f);
    // The zero direction and strength are placeholders: TakeFrom restarts a pooled movement with
    // the real values before handing it out.
    for (std::size_t i = 0; i < PUSHES_MADE_UP_FRONT; ++i) {
        _pushes.push_back(
            std::make_shared<PushSnakeMovement>(MoveConfig(), bodyRadius, none, 0.0f));
        _backwardPushes.push_back(
            std::make_shared<BackwardPushSnakeMovement>(MoveConfig(), bodyRadius, none, 0.0f));
    }
}

namespace {

// Returns the first movement nobody else holds, restarted with the new arguments, and makes
// another only when all are in use. With two made up front, a push still held leaves the second
// free for the next frame; once the first is dropped it can be taken again.
template <class T>
std::shared_ptr<T> TakeFrom(std::vector<std::shared_ptr<T>>& pool, const MovementConfig& config,
                            float bodyRadius, const glm::vec3& direction, float strength) {
    for (const std::shared_ptr<T>& movement : pool) {
        // A count of 1 means the pool is the only owner. The loop variable must stay a reference:
        // a copy would raise the count to 2 and no movement would ever look free.
        if (movement.use_count() == 1) {
            movement->Restart(config, bodyRadius, direction, strength);
            return movement;
        }
    }
    // The new movement stays in the pool, which therefore grows to the largest number held at once
    // and does not shrink.
    return pool.emplace_back(std::make_shared<T>(config, bodyRadius, direction, strength));
}

}  // namespace

std::shared_ptr<ISnakeMovement> SnakePlayerController::TakePush(bool backward, float bodyRadius,
                                                                const glm::vec3& direction,
                                                                float strength) {
    const MovementConfig& config = MoveConfig();
    if (backward)
        return TakeFrom(_backwardPushes, config, bodyRadius, direction, strength);
    return TakeFrom(_pushes, config, bodyRadius, direction, strength);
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
    // A head without an effect root plays nothing, and the effects service is then not even looked
    // up.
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

// The layer of the collider's own node decides, not that of a parent, so each touchable volume
// must carry the right layer itself. A collider without a node is ignored.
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
