/*
 * Connects the snake's sensors to the hub's events. Initialize checks the required sensors,
 * subscribes a forwarding lambda to each one it finds and fills the list through which
 * UpdatePosition and UpdateDirection write into them. The rotation and path sensors both end in
 * OnSnakeMovementChanged. The lambdas capture `this`, so their tokens have to be given back
 * through Unsubscribe, which OnDisable and a repeated Initialize both call.
 */
#include "snake/control/SnakeTriggers.h"

#include "platform/core/Errors.h"
#include "platform/core/Node.h"
#include "snake/control/EnemySnakeTrigger.h"
#include "snake/control/SnakeFoodTrigger.h"
#include "snake/control/SnakeObstaclesTrigger.h"
#include "snake/control/SnakePathTrigger.h"
#include "snake/control/SnakeRotationTrigger.h"
#include "snake/movement/ISnakeMovement.h"

namespace game {

// Only the reflected sensor pointers are carried over. The tokens and the flag keep their
// defaults, so destroying or disabling the copy cannot drop subscriptions that belong to the
// original.
SnakeTriggers::SnakeTriggers(const SnakeTriggers& other)
    : ComponentT(other),
      _rotationTrigger(other._rotationTrigger),
      _enemySnakeTrigger(other._enemySnakeTrigger),
      _snakeFoodTrigger(other._snakeFoodTrigger) {}

void SnakeTriggers::Reflect(platform::FieldVisitor& v) {
    v("_rotationTrigger", _rotationTrigger);
    v("_enemySnakeTrigger", _enemySnakeTrigger);
    v("_snakeFoodTrigger", _snakeFoodTrigger);
}

void SnakeTriggers::Initialize() {
    // Checked before anything is changed, so a throw leaves earlier subscriptions as they were.
    // When both sensors are missing, the message names `_rotationTrigger`.
    if (!_rotationTrigger || !_snakeFoodTrigger) {
        throw platform::NullReferenceError(
            node()->Path() + ": SnakeTriggers: " +
            (_rotationTrigger ? "_snakeFoodTrigger" : "_rotationTrigger") + " is not set");
    }
    // Has to come before the tokens are overwritten below: otherwise a second Initialize would
    // leave the old lambdas subscribed and each finding would be forwarded twice.
    Unsubscribe();
    _updateableTriggers.clear();
    _updateableTriggers.push_back(_rotationTrigger);
    _updateableTriggers.push_back(_snakeFoodTrigger);
    _rotationToken =
        _rotationTrigger->OnTriggered.Subscribe([this](std::shared_ptr<ISnakeMovement> movement) {
            if (OnSnakeMovementChanged.HasSubscribers())
                OnSnakeMovementChanged.Invoke(std::move(movement));
        });
    _foodToken = _snakeFoodTrigger->OnFoodInsideArea.Subscribe([this](bool inside) {
        if (OnFoodInsideArea.HasSubscribers())
            OnFoodInsideArea.Invoke(inside);
    });
    if (_enemySnakeTrigger) {
        _updateableTriggers.push_back(_enemySnakeTrigger);
        _enemyToken =
            _enemySnakeTrigger->OnTriggered.Subscribe([this](SnakeEnemy* enemy, int index) {
                if (OnSnakeEnemy.HasSubscribers())
                    OnSnakeEnemy.Invoke(enemy, index);
            });
    }
    // Looked up again on each Initialize and left null when the root has none; Unsubscribe relies
    // on that null to skip the sensor.
    if ((_obstaclesTrigger = node()->GetComponent<SnakeObstaclesTrigger>())) {
        _updateableTriggers.push_back(_obstaclesTrigger);
        _obstaclesToken = _obstaclesTrigger->OnObstaclesCollide.Subscribe(
            [this](const glm::vec3& direction, const glm::vec3& closestPoint) {
                if (OnDetectObstacle.HasSubscribers())
                    OnDetectObstacle.Invoke(direction, closestPoint);
            });
    }
    if ((_pathTrigger = node()->GetComponent<SnakePathTrigger>())) {
        _updateableTriggers.push_back(_pathTrigger);
        _pathToken =
            _pathTrigger->OnTriggered.Subscribe([this](std::shared_ptr<ISnakeMovement> movement) {
                if (OnSnakeMovementChanged.HasSubscribers())
                    OnSnakeMovementChanged.Invoke(std::move(movement));
            });
    }
    _initialized = true;
}

void SnakeTriggers::UpdatePosition(const glm::vec3& position) {
    for (ISnakeTrigger* trigger : _updateableTriggers)
        trigger->Position = position;
}

void SnakeTriggers::UpdateDirection(const glm::vec3& direction) {
    for (ISnakeTrigger* trigger : _updateableTriggers)
        trigger->Direction = direction;
}

// The sensor list is kept, so positions still reach the sensors, but nothing is forwarded until
// Initialize runs again.
void SnakeTriggers::OnDisable() {
    Unsubscribe();
}

void SnakeTriggers::Unsubscribe() {
    // Without this flag, a call before the first Initialize or a second call in a row would hand
    // back tokens that stand for no subscription.
    if (!_initialized)
        return;
    if (_rotationTrigger)
        _rotationTrigger->OnTriggered.Unsubscribe(&_rotationToken);
    if (_snakeFoodTrigger)
        _snakeFoodTrigger->OnFoodInsideArea.Unsubscribe(&_foodToken);
    if (_pathTrigger)
        _pathTrigger->OnTriggered.Unsubscribe(&_pathToken);
    if (_obstaclesTrigger)
        _obstaclesTrigger->OnObstaclesCollide.Unsubscribe(&_obstaclesToken);
    if (_enemySnakeTrigger)
        _enemySnakeTrigger->OnTriggered.Unsubscribe(&_enemyToken);
    _initialized = false;
}

}  // namespace game
