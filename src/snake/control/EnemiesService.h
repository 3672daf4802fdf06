#pragma once
// Keeps the enemy snakes of the level and turns their updates on and off with play.
#include <vector>

#include "framework/IService.h"
#include "platform/core/Event.h"

namespace game {

class PlayerService;
class ResourcesService;

class EnemiesService : public IService {
public:
    EnemiesService(ICoroutineRunnerService& runner, PlayerService& player,
                   ResourcesService& resources)
        : _runner(runner), _player(player), _resources(resources) {}
    void Init() override;
    void Dispose() override;
    void SetEnemiesActive(bool active) { _active = active; }
    bool IsActive() const { return _active; }

private:
    void OnPlayerLevelChanged_Handler(int level);

    [[maybe_unused]] ICoroutineRunnerService& _runner;
    PlayerService& _player;
    ResourcesService& _resources;
    std::vector<void*> _enemies;
    float _startEnemyDistance = 0.0f;
    int _playerLevel = 0;
    bool _active = false;
    platform::EventToken _levelToken = 0;
};

}  // namespace game
