#include "snake/control/EnemiesService.h"

#include "framework/PlayerService.h"
#include "framework/ResourcesService.h"

namespace game {

void EnemiesService::Init() {
    _enemies.clear();
    _startEnemyDistance = _resources.GameConfig().GlobalEnemiesConfig().StartEnemyDistance;
    _levelToken = _player.OnPlayerLevelChanged.Subscribe(
        [this](int level) { OnPlayerLevelChanged_Handler(level); });
}

void EnemiesService::Dispose() {
    _player.OnPlayerLevelChanged.Unsubscribe(&_levelToken);
}

void EnemiesService::OnPlayerLevelChanged_Handler(int level) {
    _playerLevel = level;
}

}  // namespace game
