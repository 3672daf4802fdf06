/*
 * Keeps a list of enemies and drives them in two ways: a player level event refreshes them all at
 * once, and a per-frame routine decides which may take input. Init has to come first, as it
 * empties the list and reads the distance the routine compares against. The list holds plain
 * pointers, so an enemy must be unregistered before it is destroyed.
 */
#include "snake/control/EnemiesService.h"

#include <algorithm>

#include "framework/PlayerService.h"
#include "framework/ResourcesService.h"
#include "platform/core/Node.h"
#include "snake/body/SnakeModel.h"
#include "snake/control/SnakeEnemy.h"
#include "snake/control/SnakeEnemyController.h"

namespace game {

void EnemiesService::Init() {
    _enemies.clear();
    // A level holds a handful of enemies; registering them never reallocates in play.
    _enemies.reserve(16);
    _startEnemyDistance = _resourcesService.GameConfig().GlobalEnemiesConfig().StartEnemyDistance();
    _levelToken = _playerService.OnPlayerLevelChanged.Subscribe(
        [this](int level) { OnPlayerLevelChanged_Handler(level); });
}

void EnemiesService::Dispose() {
    _playerService.OnPlayerLevelChanged.Unsubscribe(&_levelToken);
}

void EnemiesService::RegisterEnemy(SnakeEnemy& enemy) {
    _enemies.push_back(&enemy);
    // Before the first level event the stored level is still 0, and the enemy is refreshed against
    // that.
    enemy.Refresh(_lastPlayerLevel);
}

void EnemiesService::UnregisterEnemy(SnakeEnemy& enemy) {
    _enemies.erase(std::remove(_enemies.begin(), _enemies.end(), &enemy), _enemies.end());
}

void EnemiesService::OnPlayerLevelChanged_Handler(int level) {
    _lastPlayerLevel = level;
    for (SnakeEnemy* enemy : _enemies)
        enemy->Refresh(level);
}

void EnemiesService::UpgradeEnemiesLength(int amount) {
    for (SnakeEnemy* enemy : _enemies)
        enemy->ChangeSnakeLevel(amount);
}

void EnemiesService::SetEnemiesActive(bool active) {
    _active = active;
    if (active) {
        // Stopping the running routine first keeps a repeated activation from leaving two loops
        // going.
        if (_updateEnemiesCoroutine.Valid())
            _coroutineRunnerService.StopCoroutine(_updateEnemiesCoroutine);
        _updateEnemiesCoroutine =
            _coroutineRunnerService.StartCoroutine(UpdateEnemiesRoutine(this));
    } else if (_updateEnemiesCoroutine.Valid()) {
        _coroutineRunnerService.StopCoroutine(_updateEnemiesCoroutine);
        _updateEnemiesCoroutine = {};
    }
}

void EnemiesService::UpdateEnemies() {
    platform::Node* player = _playerService.Player();
    const bool hasPlayer = player && !player->IsDestroyed();
    for (SnakeEnemy* enemy : _enemies) {
        SnakeEnemyController* controller = enemy->Controller();
        if (!controller)
            continue;
        bool inRange = false;
        if (hasPlayer && !controller->Model().Nodes().empty()) {
            // The difference is signed: with a start distance of 20, a tail at z 50 and a player
            // at 35 give 15, in range; a player at 25 gives 25, out of range.
            const float tailZ = controller->Model().Nodes().back()->Position.z;
            inRange = tailZ - player->Position().z < _startEnemyDistance;
        }
        // Without a live player, or with an empty body, this switches the enemy off.
        controller->SetInputActive(inRange);
    }
}

platform::Routine EnemiesService::UpdateEnemiesRoutine(EnemiesService* service) {
    for (;;) {
        service->UpdateEnemies();
        co_await platform::NextFrame{};
    }
}

}  // namespace game
