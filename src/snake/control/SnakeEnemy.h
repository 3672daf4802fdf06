#pragma once
// Root component of an enemy snake placed in a level: takes private copies of the snake and
// movement settings, overrides them with the enemy settings and its own authored values,
// builds its controller and registers with the enemies service, which recolours it whenever
// the player's level changes and switches its crawling on once the player is near.
//
// An enemy whose level is higher than the player's is too big: it pushes the player's snake
// away like an obstacle (IObstacle). Any other enemy is eaten when the player bites it. The
// flag is refreshed only at registration and when the player's level changes, never by a
// change of the enemy's own level.
//
// Without the game's service registry (viewers, level checks) the enemy only lies still at its
// level with its authored look: nothing there could drive it.
#include <memory>
#include <optional>

#include "level/IObstacle.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "snake/body/SnakeConfig.h"
#include "snake/movement/MovementConfig.h"

namespace game {

class EnemiesConfig;
class EnemiesService;
class ResourcesService;
class ServicesHub;
class SnakeAppearance;
class SnakeEnemyController;
class SnakeLevel;
class SnakeModel;
class SnakeView;

class SnakeEnemy : public platform::ComponentT<SnakeEnemy>, public IObstacle {
public:
    static constexpr const char* kTypeName = "SnakeEnemy";

    SnakeEnemy();
    // A template's copy carries the authored values only; it builds its own snake when it wakes.
    SnakeEnemy(const SnakeEnemy& other);
    SnakeEnemy& operator=(const SnakeEnemy&) = delete;
    ~SnakeEnemy() override;

    int _snakeLevel = 1;
    bool _shouldSyncLevelWithPlayerUpgrades = false;
    float _snakeSpeed = 5.0f;
    float _widthForFirstLevel = 1.0f;
    float _lengthForFirstLevel = 3.0f;

    // Decides the can-eat look against the player's level.
    void Refresh(int playerLevel);
    // A length upgrade bought by the player: a synced enemy grows by as many levels.
    void ChangeSnakeLevel(int amount);
    bool CanPushFromMe() const override { return _isTooBig; }
    bool IsTooBig() const { return _isTooBig; }
    // Null without the service registry, and once the enemy is disabled.
    SnakeEnemyController* Controller() const { return _controller.get(); }
    const SnakeConfig& Config() const { return _snakeConfig; }
    const MovementConfig& MoveConfig() const { return _movementConfig; }
    // Unique among the enemies of one run of the game.
    int InstanceId() const { return _instanceId; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void Reflect(platform::FieldVisitor& v) override;

private:
    void ApplyOverrides(const EnemiesConfig* enemiesConfig, int lengthUpgrades);
    void StandStill();
    void OnControllerDied();
    void Unregister();

    const ServicesHub* _services = nullptr;
    ResourcesService* _resourcesService = nullptr;
    EnemiesService* _enemiesService = nullptr;
    MovementConfig _movementConfig;
    SnakeConfig _snakeConfig;
    const EnemiesConfig* _enemiesConfig = nullptr;
    std::unique_ptr<SnakeAppearance> _snakeAppearance;
    // Shared so that a routine acting on the enemy (being swallowed) can tell it is gone.
    std::shared_ptr<SnakeEnemyController> _controller;
    int _instanceId;
    bool _isTooBig = false;
    bool _registered = false;
    platform::EventToken _diedToken = 0;

    // The still display used without the registry.
    std::unique_ptr<SnakeModel> _standingModel;
    std::unique_ptr<SnakeView> _standingView;
    std::unique_ptr<SnakeLevel> _standingLevel;
};

}  // namespace game
