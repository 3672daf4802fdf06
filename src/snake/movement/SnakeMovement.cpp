/*
 * Picks the strategy that moves the snake each frame and hands it the root's position before
 * asking for a step. The steering and the modifier read the same configuration record, so
 * replacing either the record or the modifier passes the current pointer on.
 */
#include "snake/movement/SnakeMovement.h"

#include "platform/core/Errors.h"
#include "platform/core/Node.h"

namespace game {

SnakeMovement::SnakeMovement(platform::Node& snake, const MovementConfig& config, float bodyRadius)
    : _castMask(platform::LayerMask::GetMask({"Ground", "Holes"})),
      _transform(snake),
      _config(&config) {
    _baseMovement.SetConfig(config);
    _baseMovement.Initialize(_castMask, bodyRadius, config.BorderOffset());
}

glm::vec3 SnakeMovement::GetMovementVector(float timeStep, const glm::vec3& input) {
    if (_movementModifier) {
        // Held for the call: the modifier may complete and be removed inside it.
        std::shared_ptr<ISnakeMovement> modifier = _movementModifier;
        // Refreshed on every call because strategies such as the path and the spiral work out
        // their step from Position.
        modifier->Position = _transform.Position();
        return modifier->GetMovementVector(timeStep, input);
    }
    _baseMovement.Position = _transform.Position();
    return _baseMovement.GetMovementVector(timeStep, input);
}

void SnakeMovement::SetMovementModifier(std::shared_ptr<ISnakeMovement> snakeMovement) {
    if (!snakeMovement)
        throw std::invalid_argument("Value cannot be null. (Parameter 'snakeMovement')");
    if (_movementModifier) {
        // Equal priority replaces: a Medium push takes over from a Medium path, while a High
        // spiral turns both away.
        if (snakeMovement->Priority() < _movementModifier->Priority())
            return;
        // Held until the new one is in place, in case disposing reaches back here.
        std::shared_ptr<ISnakeMovement> replaced = _movementModifier;
        replaced->Dispose();
    }
    _movementModifier = std::move(snakeMovement);
    // Set before the event is raised, so listeners receive a strategy that already has its
    // configuration.
    _movementModifier->SetConfig(*_config);
    if (OnSnakeMovementChanged.HasSubscribers())
        OnSnakeMovementChanged.Invoke(_movementModifier.get());
}

void SnakeMovement::RemoveMovementModifier() {
    // Emptied before the event, so a listener that asks for the active modifier gets null. The
    // event is raised even if no modifier was set.
    _movementModifier.reset();
    if (OnSnakeMovementChanged.HasSubscribers())
        OnSnakeMovementChanged.Invoke(&_baseMovement);
}

void SnakeMovement::SetConfig(const MovementConfig& config) {
    _config = &config;
    _baseMovement.SetConfig(config);
    if (_movementModifier)
        _movementModifier->SetConfig(config);
}

}  // namespace game
