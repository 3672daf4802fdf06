#pragma once
// The controller shared by every snake: owns the model, view, physics, movement and level of
// one snake, runs their per-frame step in a fixed order and turns trigger contacts into game
// rules. A plain object driven by the snake's root component, main thread only.
#include <cstddef>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "level/FoodType.h"
#include "platform/core/Event.h"
#include "platform/core/Lifetime.h"
#include "platform/core/Routine.h"
#include "platform/core/RoutineScheduler.h"
#include "snake/control/ISnakeController.h"

namespace platform {
class Collider;
class Material;
class Node;
}  // namespace platform

namespace game {

class CollisionHandler;
class EatEnemySnakeHandler;
class ICoroutineRunnerService;
class IMovementApplier;
class NodesScaleEffect;
class ISnakeInputHandler;
class ISnakeMovement;
class MovementConfig;
class SnakeConfig;
class SnakeLevel;
class SnakeModel;
class SnakeMovement;
class SnakeEnemy;
class SnakePhysics;
class SnakeTriggers;
class SnakeView;
class VfxEffectsService;
class VibrationService;
class SoundService;

class SnakeControllerBase : public ISnakeController {
public:
    // Below this many nodes a snake being swallowed loses its level plate.
    static constexpr int NODES_THRESHOLD = 10;

    ~SnakeControllerBase() override;
    SnakeControllerBase(const SnakeControllerBase&) = delete;
    SnakeControllerBase& operator=(const SnakeControllerBase&) = delete;

    platform::Event<FoodType> OnFoodEaten;

    void Init() override;
    void Dispose() override;
    void Update() override;
    void LateUpdate() final;

    void SetInputActive(bool isActive);
    // Cuts the snake at a node: that node and everything behind it fall off, and the level is
    // set from what remains (a level-1 snake cut too short dies).
    void Slice(int startSlicingPartIndex);
    void MountToHead(const platform::Node& hatTemplate);
    void MountMadeToHead(platform::Node& hat, bool active);
    void RemoveHat();
    void SetMaterial(std::shared_ptr<platform::Material> headMat,
                     std::shared_ptr<platform::Material> bodyMat);

    bool IsInvincible() const { return _isInvincible; }
    // The routine that ends the invincibility; invalid when none was started.
    platform::RoutineHandle InvincibilityRoutine() const { return _invincibilityCoroutine; }
    IMovementApplier& MovementApplier() const { return *_movementApplier; }
    SnakeTriggers& Triggers() const { return *_triggers; }

    const SnakeConfig& Config() const { return _snakeConfig; }
    const MovementConfig& MoveConfig() const { return _movementConfig; }
    platform::Node& Snake() const { return _snake; }
    SnakeModel& Model() const { return *_model; }
    SnakeView& View() const { return *_view; }
    SnakeLevel& Level() const { return *_level; }
    SnakeMovement& Movement() const { return *_movement; }
    SnakePhysics& Physics() const { return *_physics; }

protected:
    // Services are resolved from the registry; the root must carry a CollisionHandler and the
    // SnakeTriggers hub (an asset without them is reported, naming the node).
    SnakeControllerBase(const MovementConfig& movementConfig, const SnakeConfig& snakeConfig,
                        platform::Node& snake);

    virtual void SnakeDied();
    // The snake's own sounds (gates, cuts, pushes); only the player's snake is heard.
    void PlaySound(const char* name);
    SoundService* _soundService = nullptr;
    // Every trigger contact of the root; the base ignores them (enemy snakes keep it so).
    virtual void OnCollisionEnterTriggerHandler(platform::Collider& /*other*/) {}

    void SubscribeToEvents();
    void UnsubscribeFromEvents();

    // The contact rules; each ignores a volume without the component it looks for.
    void HandleDamagers(platform::Collider& other);
    void HandleTrigger(platform::Collider& other);
    void HandleEat(platform::Collider& other);
    // A bulge effect the model no longer holds, from the controller's pool (grown only when
    // more bulges run at once than it was made with).
    std::shared_ptr<NodesScaleEffect> FreeBulge();

    std::unique_ptr<ISnakeInputHandler> _inputHandler;

private:
    void OnMovementChanged(ISnakeMovement* movement);
    void OnNodesCountChanged(int count);
    void OnSensorMovement(const std::shared_ptr<ISnakeMovement>& movement);
    void OnDetectObstacle(const glm::vec3& direction, const glm::vec3& closestPoint);
    void OnFoodInsideArea(bool inside);
    void OnSnakeEnemy(SnakeEnemy* enemy, int bittenPartIndex);
    platform::Routine Invincibility();

    const MovementConfig& _movementConfig;
    const SnakeConfig& _snakeConfig;
    platform::Node& _snake;
    VfxEffectsService& _vfxService;
    VibrationService& _vibrationService;
    ICoroutineRunnerService& _coroutineRunner;
    CollisionHandler* _collisionHandler = nullptr;
    SnakeTriggers* _triggers = nullptr;

    std::unique_ptr<SnakeModel> _model;
    // Made at construction: eating takes one of these instead of making a new effect.
    static constexpr std::size_t BULGES_MADE_UP_FRONT = 16;
    std::vector<std::shared_ptr<NodesScaleEffect>> _bulges;
    std::unique_ptr<SnakeMovement> _movement;
    std::unique_ptr<SnakePhysics> _physics;
    std::unique_ptr<SnakeView> _view;
    std::unique_ptr<SnakeLevel> _level;
    std::unique_ptr<EatEnemySnakeHandler> _eatEnemySnakeHandler;
    // The three outer appliers, made once: a movement change switches between them.
    std::unique_ptr<IMovementApplier> _forwardApplier;
    std::unique_ptr<IMovementApplier> _backwardApplier;
    std::unique_ptr<IMovementApplier> _smoothBackwardApplier;
    IMovementApplier* _movementApplier = nullptr;
    platform::RoutineHandle _invincibilityCoroutine;
    bool _isInvincible = false;
    // The routines this controller starts on the shared runner act on it: they end with it,
    // whichever way it goes (a derived Dispose need not stop them).
    platform::Lifetime _lifetime;

    platform::EventToken _enterTriggerToken = 0;
    platform::EventToken _nodesCountToken = 0;
    platform::EventToken _diedToken = 0;
    platform::EventToken _levelToken = 0;
    platform::EventToken _movementToken = 0;
    platform::EventToken _sensorMovementToken = 0;
    platform::EventToken _foodAreaToken = 0;
    platform::EventToken _obstacleToken = 0;
    platform::EventToken _snakeEnemyToken = 0;
};

}  // namespace game
