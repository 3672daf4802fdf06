#pragma once
// Keeps the enemy snakes of the current level: recolours them against the player's level
// whenever it changes, grows the synced ones with the player's length upgrades, and while play
// runs switches each one's crawling on once its tail end is less than the start distance ahead
// of the player along the track (so an enemy behind the player counts as near too).
#include <vector>

#include "framework/IService.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/core/RoutineScheduler.h"

namespace game {

class PlayerService;
class ResourcesService;
class SnakeEnemy;

class EnemiesService : public IService {
public:
    EnemiesService(ICoroutineRunnerService& runner, PlayerService& player,
                   ResourcesService& resources)
        : _coroutineRunnerService(runner), _playerService(player), _resourcesService(resources) {}
    void Init() override;
    void Dispose() override;

    // Appends the enemy and decides its look against the last player level at once.
    void RegisterEnemy(SnakeEnemy& enemy);
    void UnregisterEnemy(SnakeEnemy& enemy);
    // A length upgrade bought by the player (after the player's own level rose).
    void UpgradeEnemiesLength(int amount);
    // Play starts or stops: the range check runs every frame in between. A stopped enemy
    // keeps the input state it last received.
    void SetEnemiesActive(bool active);
    // Whether play last switched the enemies on.
    bool IsActive() const { return _active; }

    const std::vector<SnakeEnemy*>& Enemies() const { return _enemies; }
    int LastPlayerLevel() const { return _lastPlayerLevel; }

private:
    void OnPlayerLevelChanged_Handler(int level);
    void UpdateEnemies();
    static platform::Routine UpdateEnemiesRoutine(EnemiesService* service);

    ICoroutineRunnerService& _coroutineRunnerService;
    PlayerService& _playerService;
    ResourcesService& _resourcesService;
    std::vector<SnakeEnemy*> _enemies;
    int _lastPlayerLevel = 0;
    float _startEnemyDistance = 0.0f;
    platform::RoutineHandle _updateEnemiesCoroutine;
    bool _active = false;
    platform::EventToken _levelToken = 0;
};

}  // namespace game
